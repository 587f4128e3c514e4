// Registration of "TonecasterGUI-DRAW": the processing object and its panel.
#include "designer_module.h"
#include "designer_panel.h"

SE_DECLARE_MODULE_WITH_PANEL(vorlane::designer::Module, vorlane::designer::GuiModule, "TonecasterGUI-DRAW",
                             "TonecasterGUI-DRAW: wavetable designer for QzTonecaster, settings export and preview")
