#pragma once
// Version-3 module kit, everything a module includes: interfaces and ids (mp_api.h), pins
// (mp_pins.h), what both bases share (mp_object.h), the DSP base (mp_base.h), the GUI base
// (mp_gui_base.h), registration (mp_factory.h) and pin tables (mp_pin_table.h), all in namespace
// gmpi. Link the target vorlane_v3 (and vorlane_gdi for a drawing GUI).
#include "hostbind/v3/mp_api.h"
#include "hostbind/v3/mp_base.h"
#include "hostbind/v3/mp_factory.h"
#include "hostbind/v3/mp_gui_base.h"
#include "hostbind/v3/mp_pin_table.h"
#include "hostbind/v3/mp_pins.h"
