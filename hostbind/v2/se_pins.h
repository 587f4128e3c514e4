#pragma once
// Version-2 module kit: a pin is declared once, as a row of the module's pin table that names it
// and binds the member the host writes. Direction and datatype follow from the member's type;
// the kit walks the table for getPinProperties, and compile-time checks tie the indices code
// uses to the rows' names.
//
//   enum Pin : int { kIn, kOut, kMode };
//   class Module final : public se_kit::WithPinTable<Module> {
//   public:
//       using WithPinTable::WithPinTable;
//       static constexpr auto pins() {
//           return se_kit::pinTable(se_kit::pin<&Module::in_>("In", "0"),
//                                   se_kit::pin<&Module::out_>("Out", "0"),
//                                   se_kit::pin<&Module::mode_>("Mode", "0", "off=0,on=1"));
//       }
//   private:
//       se_kit::AudioIn in_;
//       se_kit::AudioOut out_;
//       se_kit::EnumIn mode_;
//   };
//   static_assert(se_kit::pinNamed(Module::pins(), kMode, "Mode"));
//
// Member types and what the host sees:
//   AudioIn / AudioOut    audio (DT_FSAMPLE); the host writes the buffer address into `buffer`
//   EnumIn                enumeration (DT_ENUM), a 16-bit integer
//   FloatIn / FloatOut    float (DT_FLOAT)
//   TextIn / TextOut      text (DT_TEXT); inputs: host-owned text; outputs: the module's own text
//   std::array<T, N>      one element per row: pinAt<&M::array>(element, ...) or, for a table
//                         whose row i binds element i, rowPin<&M::array>(...)
// A panel-side pin has no variable on this side: panelPin(direction, datatype, name, ...).
#include <array>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "hostbind/v2/SEModule_base.h"

namespace se_kit {

// Pin members. Each holds exactly the variable the host writes, at offset 0.
struct AudioIn {
    float* buffer = nullptr;
    operator const float*() const { return buffer; }
    void* address() { return &buffer; }
};
struct AudioOut {
    float* buffer = nullptr;
    operator float*() const { return buffer; }
    void* address() { return &buffer; }
};
struct EnumIn {
    short value = 0;
    constexpr operator short() const { return value; }
    EnumIn& operator=(short v) {
        value = v;
        return *this;
    }
    void* address() { return &value; }
};
struct FloatIn {
    float value = 0.0f;
    constexpr operator float() const { return value; }
    FloatIn& operator=(float v) {
        value = v;
        return *this;
    }
    void* address() { return &value; }
};
struct FloatOut {
    float value = 0.0f;
    constexpr operator float() const { return value; }
    FloatOut& operator=(float v) {
        value = v;
        return *this;
    }
    void* address() { return &value; }
};
struct TextIn {
    char* text = nullptr;
    std::string_view view() const { return text != nullptr ? std::string_view(text) : std::string_view(); }
    void* address() { return &text; }
};
struct TextOut {
    const char* text = nullptr;
    void* address() { return &text; }
};

template <class T>
struct PinTraits;
template <>
struct PinTraits<AudioIn> {
    static constexpr int direction = DR_IN, datatype = DT_FSAMPLE;
};
template <>
struct PinTraits<AudioOut> {
    static constexpr int direction = DR_OUT, datatype = DT_FSAMPLE;
};
template <>
struct PinTraits<EnumIn> {
    static constexpr int direction = DR_IN, datatype = DT_ENUM;
};
template <>
struct PinTraits<FloatIn> {
    static constexpr int direction = DR_IN, datatype = DT_FLOAT;
};
template <>
struct PinTraits<FloatOut> {
    static constexpr int direction = DR_OUT, datatype = DT_FLOAT;
};
template <>
struct PinTraits<TextIn> {
    static constexpr int direction = DR_IN, datatype = DT_TEXT;
};
template <>
struct PinTraits<TextOut> {
    static constexpr int direction = DR_OUT, datatype = DT_TEXT;
};
template <class T, std::size_t N>
struct PinTraits<std::array<T, N>> : PinTraits<T> {};

// Element of a row that binds a whole member, and of a row that binds its own index in an array.
inline constexpr int kWholeMember = -1;
inline constexpr int kThisRow = -2;

template <class M>
struct PinRow {
    const char* name = "";
    const char* default_value = nullptr;
    const char* extra = nullptr;
    int flags = 0;
    int direction = DR_IN;
    int datatype = DT_FLOAT;
    void* (*variable)(M&, int element) = nullptr;  // null: the pin has no variable on this side
    int element = kWholeMember;
    int tag = -1;  // the module's own use (e.g. where a pin's value goes)

    // The same row carrying the module's own number.
    constexpr PinRow withTag(int value) const {
        PinRow row = *this;
        row.tag = value;
        return row;
    }
};

namespace detail {

template <class P>
struct MemberOf;
template <class M, class T>
struct MemberOf<T M::*> {
    using Module = M;
    using Type = T;
};

template <auto Member>
void* variableOf(typename MemberOf<decltype(Member)>::Module& module, int element) {
    auto& bound = module.*Member;
    if constexpr (requires { bound.size(); }) {
        return bound[static_cast<std::size_t>(element)].address();
    } else {
        (void)element;
        return bound.address();
    }
}

template <auto Member>
constexpr auto rowOf(const char* name, const char* default_value, const char* extra, int flags, int element) {
    using Info = MemberOf<decltype(Member)>;
    using Traits = PinTraits<typename Info::Type>;
    PinRow<typename Info::Module> row;
    row.name = name;
    row.default_value = default_value;
    row.extra = extra;
    row.flags = flags;
    row.direction = Traits::direction;
    row.datatype = Traits::datatype;
    row.variable = &variableOf<Member>;
    row.element = element;
    return row;
}

template <class T>
inline constexpr bool isArray = false;
template <class T, std::size_t N>
inline constexpr bool isArray<std::array<T, N>> = true;

}  // namespace detail

// A pin bound to a whole member.
template <auto Member>
constexpr auto pin(const char* name, const char* default_value = nullptr, const char* extra = nullptr, int flags = 0) {
    static_assert(!detail::isArray<typename detail::MemberOf<decltype(Member)>::Type>,
                  "an array member binds one element: pinAt or rowPin");
    return detail::rowOf<Member>(name, default_value, extra, flags, kWholeMember);
}

// A pin bound to one element of an array member.
template <auto Member>
constexpr auto pinAt(int element, const char* name, const char* default_value = nullptr, const char* extra = nullptr,
                     int flags = 0) {
    static_assert(detail::isArray<typename detail::MemberOf<decltype(Member)>::Type>, "pinAt binds an array element");
    return detail::rowOf<Member>(name, default_value, extra, flags, element);
}

// A pin bound to the element of an array member at the row's own index.
template <auto Member>
constexpr auto rowPin(const char* name, const char* default_value = nullptr, const char* extra = nullptr,
                      int flags = 0) {
    static_assert(detail::isArray<typename detail::MemberOf<decltype(Member)>::Type>, "rowPin binds an array element");
    return detail::rowOf<Member>(name, default_value, extra, flags, kThisRow);
}

// A pin without a variable on the processing side (a panel-side pin).
template <class M>
constexpr PinRow<M> panelPin(int direction, int datatype, const char* name, const char* default_value = nullptr,
                             const char* extra = nullptr, int flags = 0) {
    PinRow<M> row;
    row.name = name;
    row.default_value = default_value;
    row.extra = extra;
    row.flags = flags;
    row.direction = direction;
    row.datatype = datatype;
    return row;
}

template <class M, class... Rows>
constexpr std::array<PinRow<M>, 1 + sizeof...(Rows)> pinTable(PinRow<M> first, Rows... rest) {
    return {first, PinRow<M>(rest)...};
}

// One table from several parts (e.g. the rows two modules share, then each one's own).
template <class M, std::size_t... N>
constexpr auto concat(const std::array<PinRow<M>, N>&... parts) {
    std::array<PinRow<M>, (N + ...)> all{};
    std::size_t at = 0;
    (
        [&] {
            for (const PinRow<M>& row : parts) all[at++] = row;
        }(),
        ...);
    return all;
}

// Compile-time checks.
template <class M, std::size_t N>
constexpr bool pinNamed(const std::array<PinRow<M>, N>& table, int index, std::string_view name) {
    return index >= 0 && static_cast<std::size_t>(index) < N &&
           std::string_view(table[static_cast<std::size_t>(index)].name) == name;
}

// The index of the row with that name; -1 when there is none (a static_assert catches it).
template <class M, std::size_t N>
constexpr int pinIndex(const std::array<PinRow<M>, N>& table, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (std::string_view(table[i].name) == name) return static_cast<int>(i);
    return -1;
}

template <class M, std::size_t N>
constexpr bool namesUnique(const std::array<PinRow<M>, N>& table) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (std::string_view(table[i].name) == std::string_view(table[j].name)) return false;
    return true;
}

// Fills one PinDescription from the table; false past the last row. The rows may bind members of
// the module itself or of a plain struct of pin variables the module derives from.
template <class M, class Owner, std::size_t N>
bool describe(M& module, const std::array<PinRow<Owner>, N>& table, int index, PinDescription* pin) {
    static_assert(std::is_base_of_v<Owner, M>, "the table binds members of the module or of one of its bases");
    if (index < 0 || static_cast<std::size_t>(index) >= N) return false;
    const PinRow<Owner>& row = table[static_cast<std::size_t>(index)];
    pin->name = row.name;
    pin->default_value = row.default_value;
    pin->datatype_extra = row.extra;
    pin->flags = row.flags;
    pin->direction = row.direction;
    pin->datatype = row.datatype;
    if (row.variable != nullptr)
        pin->variable_address =
            row.variable(static_cast<Owner&>(module), row.element == kThisRow ? index : row.element);
    return true;
}

// The processing base of a module with a pin table: Derived::pins() is walked for getPinProperties.
template <class Derived>
class WithPinTable : public SEModule_base {
public:
    using SEModule_base::SEModule_base;

    bool getPinProperties(int index, PinDescription* pin) override {
        static constexpr auto kTable = Derived::pins();
        static_assert(namesUnique(kTable), "every pin has its own name");
        return describe(static_cast<Derived&>(*this), kTable, index, pin);
    }
};

}  // namespace se_kit
