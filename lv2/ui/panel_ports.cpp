#include "lv2/ui/panel_ports.h"

#include <serd/serd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace vorlane::lv2::ui {

namespace {

constexpr const char* kLv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* kRdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";
constexpr const char* kRdfValue = "http://www.w3.org/1999/02/22-rdf-syntax-ns#value";
constexpr const char* kRdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* kRdfsSeeAlso = "http://www.w3.org/2000/01/rdf-schema#seeAlso";
constexpr const char* kUnits = "http://lv2plug.in/ns/extensions/units#";
constexpr const char* kDoapName = "http://usefulinc.com/ns/doap#name";
constexpr const char* kAtomPort = "http://lv2plug.in/ns/ext/atom#AtomPort";

std::string lv2(const char* name) { return std::string(kLv2) + name; }

// The statements of a Turtle file: subject -> (predicate, object) in file order, with prefixed
// names expanded and blank nodes named "_:id".
class Triples {
public:
    void read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read \"" + file.string() + "\"");
        std::ostringstream text;
        text << in.rdbuf();
        SerdEnv* env = serd_env_new(nullptr);
        env_ = env;
        SerdReader* reader =
            serd_reader_new(SERD_TURTLE, this, nullptr, nullptr, &Triples::onPrefix, &Triples::onStatement, nullptr);
        const SerdStatus status = serd_reader_read_string(reader, reinterpret_cast<const uint8_t*>(text.str().c_str()));
        serd_reader_free(reader);
        serd_env_free(env);
        env_ = nullptr;
        if (status != SERD_SUCCESS) throw std::runtime_error("\"" + file.string() + "\" is not valid Turtle");
    }

    // Every object of (subject, predicate).
    std::vector<std::string> all(const std::string& subject, const std::string& predicate) const {
        std::vector<std::string> found;
        const auto it = statements_.find(subject);
        if (it == statements_.end()) return found;
        for (const auto& [p, o] : it->second)
            if (p == predicate) found.push_back(o);
        return found;
    }
    std::optional<std::string> one(const std::string& subject, const std::string& predicate) const {
        const auto found = all(subject, predicate);
        if (found.empty()) return std::nullopt;
        return found.front();
    }
    bool has(const std::string& subject, const std::string& predicate, const std::string& object) const {
        const auto found = all(subject, predicate);
        return std::find(found.begin(), found.end(), object) != found.end();
    }

private:
    std::string text(const SerdNode* node) const {
        const std::string raw(reinterpret_cast<const char*>(node->buf), node->n_bytes);
        switch (node->type) {
            case SERD_BLANK: return "_:" + raw;
            case SERD_CURIE: {
                SerdNode full = serd_env_expand_node(env_, node);
                std::string expanded = full.buf != nullptr ? reinterpret_cast<const char*>(full.buf) : raw;
                serd_node_free(&full);
                return expanded;
            }
            default: return raw;
        }
    }
    static SerdStatus onPrefix(void* handle, const SerdNode* name, const SerdNode* uri) {
        return serd_env_set_prefix(static_cast<Triples*>(handle)->env_, name, uri);
    }
    static SerdStatus onStatement(void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject,
                                  const SerdNode* predicate, const SerdNode* object, const SerdNode*, const SerdNode*) {
        auto* self = static_cast<Triples*>(handle);
        self->statements_[self->text(subject)].emplace_back(self->text(predicate), self->text(object));
        return SERD_SUCCESS;
    }

    SerdEnv* env_ = nullptr;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> statements_;
};

float number(const std::optional<std::string>& text, float otherwise) {
    if (!text) return otherwise;
    try {
        return std::stof(*text);
    } catch (const std::exception&) {
        return otherwise;
    }
}

std::string unitSymbol(const Triples& triples, const std::string& unit) {
    if (unit.rfind("_:", 0) == 0) return triples.one(unit, std::string(kUnits) + "symbol").value_or("");
    const std::string name = unit.rfind(kUnits, 0) == 0 ? unit.substr(std::string(kUnits).size()) : unit;
    if (name == "hz") return "Hz";
    if (name == "db") return "dB";
    if (name == "ms") return "ms";
    if (name == "s") return "s";
    if (name == "pc") return "%";
    return "";  // coef and the rest: a plain number
}

}  // namespace

float PanelPort::fit(float value) const {
    if (std::isnan(value)) value = default_value;
    value = std::clamp(value, std::min(minimum, maximum), std::max(minimum, maximum));
    return integer || toggled ? std::round(value) : value;
}

std::string PanelPort::text(float value) const {
    for (const ScalePoint& point : scale_points)
        if (point.value == fit(value)) return point.label;
    if (toggled) return value >= 0.5f ? "on" : "off";
    char buffer[64];
    if (integer)
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(fit(value)));
    else if (logarithmic && unit == "s")  // times from milliseconds to seconds: three digits each
        std::snprintf(buffer, sizeof buffer, "%.3g", static_cast<double>(value));
    else
        std::snprintf(buffer, sizeof buffer, std::fabs(maximum - minimum) >= 5.0f ? "%.2f" : "%.3f",
                      static_cast<double>(value));
    return unit.empty() ? buffer : std::string(buffer) + " " + unit;
}

PanelPorts readPanelPorts(const std::filesystem::path& bundle, const std::string& plugin_uri) {
    Triples manifest;
    manifest.read(bundle / "manifest.ttl");
    Triples triples;
    bool described = false;
    for (const std::string& file : manifest.all(plugin_uri, kRdfsSeeAlso)) {
        triples.read(bundle / std::filesystem::path(file).filename());
        described = true;
    }
    if (!described) throw std::runtime_error("the bundle does not describe \"" + plugin_uri + "\"");

    PanelPorts ports;
    ports.plugin_name = triples.one(plugin_uri, kDoapName).value_or(plugin_uri);
    for (const std::string& node : triples.all(plugin_uri, lv2("port"))) {
        const auto index = triples.one(node, lv2("index"));
        const auto symbol = triples.one(node, lv2("symbol"));
        if (!index || !symbol) continue;
        const bool input = triples.has(node, kRdfType, lv2("InputPort"));
        if (triples.has(node, kRdfType, kAtomPort) && !input && *symbol == "notify")
            ports.notify_port = static_cast<uint32_t>(std::stoul(*index));
        if (triples.has(node, kRdfType, kAtomPort) && input && *symbol == "control")
            ports.control_port = static_cast<uint32_t>(std::stoul(*index));
        if (!input || !triples.has(node, kRdfType, lv2("ControlPort"))) continue;
        PanelPort port;
        port.index = static_cast<uint32_t>(std::stoul(*index));
        port.symbol = *symbol;
        port.name = triples.one(node, lv2("name")).value_or(*symbol);
        port.minimum = number(triples.one(node, lv2("minimum")), 0.0f);
        port.maximum = number(triples.one(node, lv2("maximum")), 1.0f);
        port.default_value = number(triples.one(node, lv2("default")), port.minimum);
        port.integer = triples.has(node, lv2("portProperty"), lv2("integer")) ||
                       triples.has(node, lv2("portProperty"), lv2("enumeration"));
        port.toggled = triples.has(node, lv2("portProperty"), lv2("toggled"));
        port.logarithmic = triples.has(node, lv2("portProperty"), "http://lv2plug.in/ns/ext/port-props#logarithmic") &&
                           port.minimum > 0.0f && port.maximum > port.minimum;
        if (const auto unit = triples.one(node, std::string(kUnits) + "unit")) port.unit = unitSymbol(triples, *unit);
        for (const std::string& point : triples.all(node, lv2("scalePoint")))
            port.scale_points.push_back(
                {number(triples.one(point, kRdfValue), 0.0f), triples.one(point, kRdfsLabel).value_or("")});
        std::sort(port.scale_points.begin(), port.scale_points.end(),
                  [](const ScalePoint& a, const ScalePoint& b) { return a.value < b.value; });
        ports.controls.push_back(std::move(port));
    }
    std::sort(ports.controls.begin(), ports.controls.end(),
              [](const PanelPort& a, const PanelPort& b) { return a.index < b.index; });
    return ports;
}

}  // namespace vorlane::lv2::ui
