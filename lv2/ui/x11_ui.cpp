// The panel's window: an LV2 UI of kind ui:X11UI, an X11 window (inside the host's, when the
// host offers ui:parent) that the panel draws into with Cairo. The host calls idle() from its
// UI thread: the window's events are handled there and the panel redrawn when something
// changed: into an image in memory, put into the window with XPutImage (no Cairo device per
// display, so a window opened and closed leaves nothing behind). Port values from the host move the knobs (port_event); a knob the user moves is
// written to the host (write_function), so a DAW records it. Resizable between the panel's
// limits; the scale comes from the host's ui:scaleFactor, else from VORLANE_UI_SCALE.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/util.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "lv2/player_properties.h"
#include "lv2/ui/panel.h"
#include "lv2/ui/panel_messages.h"

namespace vorlane::lv2::ui {

namespace {

// Two presses this close in time (ms) and place (pixels) make a double click.
constexpr Time kDoubleClickMs = 400;
constexpr int kDoubleClickDistance = 4;

const void* feature(const LV2_Feature* const* features, const char* uri) {
    for (const LV2_Feature* const* at = features; at != nullptr && *at != nullptr; ++at)
        if (std::strcmp((*at)->URI, uri) == 0) return (*at)->data;
    return nullptr;
}

double scaleFrom(const LV2_Feature* const* features, const LV2_URID_Map& map) {
    const auto* options = static_cast<const LV2_Options_Option*>(feature(features, LV2_OPTIONS__options));
    const LV2_URID scale_factor = map.map(map.handle, LV2_UI__scaleFactor);
    const LV2_URID atom_float = map.map(map.handle, LV2_ATOM__Float);
    for (const LV2_Options_Option* option = options; option != nullptr && option->key != 0; ++option)
        if (option->key == scale_factor && option->type == atom_float && option->value != nullptr) {
            const float scale = *static_cast<const float*>(option->value);
            if (scale > 0.0f) return static_cast<double>(scale);
        }
    if (const char* setting = std::getenv("VORLANE_UI_SCALE")) {
        const double scale = std::atof(setting);
        if (scale > 0.0) return scale;
    }
    return 1.0;
}

constexpr int kMacros = 16;

struct Urids {
    LV2_URID event_transfer, object, vector, floating, string, path, urid, message, samples, rate, name, error, problem,
        patch_set, patch_get, patch_property, patch_value, file;
    std::array<LV2_URID, kMacros> macros{};
    explicit Urids(const LV2_URID_Map& map)
        : event_transfer(map.map(map.handle, LV2_ATOM__eventTransfer)),
          object(map.map(map.handle, LV2_ATOM__Object)),
          vector(map.map(map.handle, LV2_ATOM__Vector)),
          floating(map.map(map.handle, LV2_ATOM__Float)),
          string(map.map(map.handle, LV2_ATOM__String)),
          path(map.map(map.handle, LV2_ATOM__Path)),
          urid(map.map(map.handle, LV2_ATOM__URID)),
          message(map.map(map.handle, kPanelMessage)),
          samples(map.map(map.handle, kPanelSamples)),
          rate(map.map(map.handle, kPanelRate)),
          name(map.map(map.handle, kPanelName)),
          error(map.map(map.handle, kPanelError)),
          problem(map.map(map.handle, kPanelProblem)),
          patch_set(map.map(map.handle, LV2_PATCH__Set)),
          patch_get(map.map(map.handle, LV2_PATCH__Get)),
          patch_property(map.map(map.handle, LV2_PATCH__property)),
          patch_value(map.map(map.handle, LV2_PATCH__value)),
          file(map.map(map.handle, kPlayerFileProperty)) {
        for (int m = 0; m < kMacros; ++m)
            macros[static_cast<std::size_t>(m)] =
                map.map(map.handle, (kPlayerMacroProperty + std::to_string(m + 1)).c_str());
    }
};

// The text of a string or path atom; empty for anything else.
std::string textOf(const LV2_Atom* atom, const Urids& urids) {
    if (atom == nullptr || (atom->type != urids.string && atom->type != urids.path) || atom->size == 0) return "";
    const auto* body = static_cast<const char*>(LV2_ATOM_BODY_CONST(atom));
    return std::string(body, strnlen(body, atom->size));
}

class Window {
public:
    Window(const std::string& plugin_uri, const std::string& bundle, LV2UI_Write_Function write,
           LV2UI_Controller controller, const LV2_URID_Map& map, const LV2_Feature* const* features)
        : urids_(map), panel_(bundle, plugin_uri, [write, controller](uint32_t index, float value) {
              if (write != nullptr) write(controller, index, sizeof(float), 0, &value);
          }) {
        const double scale = scaleFrom(features, map);
        panel_.setScale(scale);
        const int width = static_cast<int>(std::lround(kPanelWidth * scale));
        const int height = static_cast<int>(std::lround(kPanelHeight * scale));
        panel_.setSize(width, height);

        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr)
            throw std::runtime_error(std::string("cannot open the X display \"") + XDisplayName(nullptr) + "\"");
        const auto parent_id = reinterpret_cast<uintptr_t>(feature(features, LV2_UI__parent));
        const ::Window parent = parent_id != 0 ? static_cast<::Window>(parent_id) : DefaultRootWindow(display_);
        const int screen = DefaultScreen(display_);
        window_ =
            XCreateSimpleWindow(display_, parent, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                BlackPixel(display_, screen), BlackPixel(display_, screen));
        XSelectInput(display_, window_,
                     ExposureMask | StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask);
        XSizeHints hints{};
        hints.flags = PMinSize | PMaxSize;
        hints.min_width = static_cast<int>(kPanelMinWidth * scale);
        hints.min_height = static_cast<int>(kPanelMinHeight * scale);
        hints.max_width = static_cast<int>(kPanelMaxWidth * scale);
        hints.max_height = static_cast<int>(kPanelMaxHeight * scale);
        XSetWMNormalHints(display_, window_, &hints);
        XStoreName(display_, window_, panel_.ports().plugin_name.c_str());
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        visual_ = DefaultVisual(display_, screen);
        depth_ = DefaultDepth(display_, screen);
        XMapRaised(display_, window_);
        XFlush(display_);
        if (const auto* resize = static_cast<const LV2UI_Resize*>(feature(features, LV2_UI__resize)))
            resize->ui_resize(resize->handle, width, height);
        // A player says which patch it plays and what its macros do when asked.
        if (write != nullptr && panel_.ports().control_port) {
            struct {
                LV2_Atom atom;
                LV2_Atom_Object_Body body;
            } get{{sizeof(LV2_Atom_Object_Body), urids_.object}, {0, urids_.patch_get}};
            write(controller, *panel_.ports().control_port, sizeof get, urids_.event_transfer, &get);
        }
    }

    ~Window() {
        if (image_ != nullptr) cairo_surface_destroy(image_);
        if (display_ != nullptr) {
            XFreeGC(display_, gc_);
            XDestroyWindow(display_, window_);
            XCloseDisplay(display_);
        }
    }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    ::Window id() const { return window_; }

    void portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
        if (format == 0 && size == sizeof(float)) {
            panel_.portValue(port, *static_cast<const float*>(buffer));
        } else if (format == urids_.event_transfer) {
            message(static_cast<const LV2_Atom*>(buffer));
        }
    }

    int idle() {
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event);
        }
        if (panel_.idle() || exposed_) draw();
        exposed_ = false;
        return 0;
    }

    int resize(int width, int height) {
        XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        return 0;
    }

private:
    // A player's patch:Set: the patch it plays, or what a macro does.
    void patchSet(const LV2_Atom_Object* object) {
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        lv2_atom_object_get(object, urids_.patch_property, &property, urids_.patch_value, &value, 0);
        if (property == nullptr || property->type != urids_.urid) return;
        const LV2_URID key = reinterpret_cast<const LV2_Atom_URID*>(property)->body;
        if (key == urids_.file) {
            const std::string file = textOf(value, urids_);
            if (!file.empty()) panel_.setPatchFile(file);
            return;
        }
        for (int m = 0; m < kMacros; ++m)
            if (key == urids_.macros[static_cast<std::size_t>(m)]) panel_.setMacroLabel(m + 1, textOf(value, urids_));
    }

    void message(const LV2_Atom* atom) {
        if (atom->type != urids_.object) return;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(atom);
        if (object->body.otype == urids_.patch_set) {
            patchSet(object);
            return;
        }
        if (object->body.otype != urids_.message) return;
        const LV2_Atom* samples = nullptr;
        const LV2_Atom* rate = nullptr;
        const LV2_Atom* name = nullptr;
        const LV2_Atom* error = nullptr;
        const LV2_Atom* problem = nullptr;
        lv2_atom_object_get(object, urids_.samples, &samples, urids_.rate, &rate, urids_.name, &name, urids_.error,
                            &error, urids_.problem, &problem, 0);
        if (name != nullptr && name->type == urids_.string) panel_.setPatchName(textOf(name, urids_));
        panel_.setInstrumentError(textOf(error, urids_));
        panel_.setProblem(textOf(problem, urids_));
        if (samples == nullptr || samples->type != urids_.vector || rate == nullptr || rate->type != urids_.floating)
            return;
        const auto* vector = reinterpret_cast<const LV2_Atom_Vector*>(samples);
        if (vector->body.child_type != urids_.floating || vector->body.child_size != sizeof(float)) return;
        const std::size_t count = (vector->atom.size - sizeof(LV2_Atom_Vector_Body)) / sizeof(float);
        const auto* first = reinterpret_cast<const float*>(&vector->body + 1);
        panel_.scopeSamples(std::span(first, count), reinterpret_cast<const LV2_Atom_Float*>(rate)->body);
    }

    void handle(const XEvent& event) {
        switch (event.type) {
            case Expose: exposed_ = true; break;
            case ConfigureNotify:
                panel_.setSize(event.xconfigure.width, event.xconfigure.height);
                exposed_ = true;
                break;
            case ButtonPress: {
                const XButtonEvent& button = event.xbutton;
                const bool fine = (button.state & ShiftMask) != 0;
                if (button.button == Button4 || button.button == Button5) {
                    panel_.wheel(button.x, button.y, button.button == Button4 ? 1 : -1, fine);
                    break;
                }
                if (button.button != Button1) break;
                const bool double_click = button.time - last_press_ < kDoubleClickMs &&
                                          std::abs(button.x - last_x_) <= kDoubleClickDistance &&
                                          std::abs(button.y - last_y_) <= kDoubleClickDistance;
                panel_.press(button.x, button.y, double_click);
                // A third press starts afresh.
                last_press_ = double_click ? 0 : button.time;
                last_x_ = button.x;
                last_y_ = button.y;
                break;
            }
            case MotionNotify:
                panel_.drag(event.xmotion.x, event.xmotion.y, (event.xmotion.state & ShiftMask) != 0);
                break;
            case ButtonRelease:
                if (event.xbutton.button == Button1) panel_.release();
                break;
            default: break;
        }
    }

    void draw() {
        const int width = panel_.width();
        const int height = panel_.height();
        if (image_ == nullptr || cairo_image_surface_get_width(image_) != width ||
            cairo_image_surface_get_height(image_) != height) {
            if (image_ != nullptr) cairo_surface_destroy(image_);
            image_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        }
        cairo_t* cr = cairo_create(image_);
        panel_.draw(cr);
        cairo_destroy(cr);
        cairo_surface_flush(image_);
        if (cairo_surface_status(image_) != CAIRO_STATUS_SUCCESS) return;
        // The image's pixels as they are (32 bits, 0x00RRGGBB): what a 24-bit TrueColor screen takes.
        XImage* picture =
            XCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0,
                         reinterpret_cast<char*>(cairo_image_surface_get_data(image_)), static_cast<unsigned>(width),
                         static_cast<unsigned>(height), 32, cairo_image_surface_get_stride(image_));
        if (picture == nullptr) return;
        XPutImage(display_, window_, gc_, picture, 0, 0, 0, 0, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
        picture->data = nullptr;  // Cairo's, not Xlib's to free
        XDestroyImage(picture);
        XFlush(display_);
    }

    Urids urids_;
    Panel panel_;
    Display* display_ = nullptr;
    ::Window window_ = 0;
    GC gc_{};
    Visual* visual_ = nullptr;
    int depth_ = 24;
    cairo_surface_t* image_ = nullptr;
    bool exposed_ = true;
    Time last_press_ = 0;
    int last_x_ = 0;
    int last_y_ = 0;
};

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* plugin_uri, const char* bundle_path,
                         LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
    const auto* map = static_cast<const LV2_URID_Map*>(feature(features, LV2_URID__map));
    if (map == nullptr || plugin_uri == nullptr || bundle_path == nullptr) {
        std::fprintf(stderr, "vorlane_ui: the host offers no URID map\n");
        return nullptr;
    }
    try {
        auto window = std::make_unique<Window>(plugin_uri, bundle_path, write, controller, *map, features);
        if (widget != nullptr) *widget = reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(window->id()));
        return window.release();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane_ui: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "vorlane_ui: the panel cannot be made\n");
    }
    return nullptr;
}

void cleanup(LV2UI_Handle handle) { delete static_cast<Window*>(handle); }

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
    if (buffer == nullptr) return;
    try {
        static_cast<Window*>(handle)->portEvent(port, size, format, buffer);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane_ui: %s\n", error.what());
    }
}

int idle(LV2UI_Handle handle) {
    try {
        return static_cast<Window*>(handle)->idle();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vorlane_ui: %s\n", error.what());
        return 0;
    }
}

int hostResized(LV2UI_Feature_Handle handle, int width, int height) {
    return static_cast<Window*>(handle)->resize(width, height);
}

const void* extensionData(const char* uri) {
    static const LV2UI_Idle_Interface kIdle{idle};
    static const LV2UI_Resize kResize{nullptr, hostResized};
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdle;
    if (std::strcmp(uri, LV2_UI__resize) == 0) return &kResize;
    return nullptr;
}

}  // namespace

}  // namespace vorlane::lv2::ui

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
    static const LV2UI_Descriptor kDescriptor{vorlane::lv2::kUiUri, vorlane::lv2::ui::instantiate,
                                              vorlane::lv2::ui::cleanup, vorlane::lv2::ui::portEvent,
                                              vorlane::lv2::ui::extensionData};
    return index == 0 ? &kDescriptor : nullptr;
}
