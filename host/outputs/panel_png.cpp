/*
 * Creates a black drawing surface, lets an instance paint its panel on it and saves the result as
 * a PNG. The surface is destroyed before either failure is reported, so neither throw leaks it.
 */
#include "host/outputs/panel_png.h"

#include <cerrno>
#include <cstring>

#include "host/text/host_error.h"
#include "hostbind/gdi/gdi_surface.h"

namespace vorlane::host {

void writePanelPng(Instance& instance, int width, int height, const std::filesystem::path& path,
                   const std::string& shown) {
    HDC dc = gdi_surface_create(width, height, RGB(0, 0, 0));
    if (dc == nullptr)
        throw HostError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " image");
    const bool painted = instance.paintPanel(dc, width, height);
    // Cleared so that a nonzero value afterwards does not stem from an earlier call.
    errno = 0;
    const bool saved = painted && gdi_surface_write_png(dc, path.c_str()) != 0;
    // Saved at once, because destroying the surface may change errno.
    const int reason = errno;
    gdi_surface_destroy(dc);
    if (!painted) throw HostError("the panel of \"" + instance.name() + "\" failed to paint");
    if (!saved)
        throw HostError("cannot write \"" + shown + "\"" +
                        (reason != 0 ? std::string(": ") + std::strerror(reason) : std::string()));
}

}  // namespace vorlane::host
