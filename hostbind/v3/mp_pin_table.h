#pragma once
// Version-3 module kit: a module's pins as one list that both binds and describes them. Each row
// names a pin member (its kind and direction come from the member's type), its default and, on
// the GUI side, the callback its notifications run. The kit binds the members in the rows'
// order (index 0, 1, …) when it makes the object, and the factory describes the module to hosts
// from the same rows.
//
//   class Module : public gmpi::MpBase {
//   public:
//       using MpBase::MpBase;
//       static constexpr auto pins() {
//           return gmpi::pinTable(gmpi::pin<&Module::wave_>("Wave"),
//                                 gmpi::pin<&Module::signal_>("Signal"));
//       }
//   private:
//       gmpi::BlobOutPin wave_;
//       gmpi::AudioInPin signal_;
//   };
//   MP_REGISTER_DSP(Module, u"TALVERNA SCOPE INFO")
//
//   GUI rows may carry a callback: gmpi::pin<&GuiModule::link_a_>("Link A", "", &GuiModule::onLinkA)
#include <array>
#include <cstddef>
#include <string_view>

#include "hostbind/v3/mp_pins.h"

namespace gmpi {

template <class M>
struct PinRow {
    const char* name = "";
    const char* default_value = "";
    int32_t kind = 0;
    int32_t direction = 0;
    MpPinBase& (*member)(M&) = nullptr;
    void (M::*callback)() = nullptr;  // GUI side: run when the host notifies the pin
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
MpPinBase& pinOf(typename MemberOf<decltype(Member)>::Module& module) {
    return module.*Member;
}

}  // namespace detail

template <auto Member, class M = typename detail::MemberOf<decltype(Member)>::Module>
constexpr PinRow<M> pin(const char* name, const char* default_value = "", void (M::*callback)() = nullptr) {
    using Type = typename detail::MemberOf<decltype(Member)>::Type;
    PinRow<M> row;
    row.name = name;
    row.default_value = default_value;
    row.kind = Type::kKind;
    row.direction = Type::kDirection;
    row.member = &detail::pinOf<Member>;
    row.callback = callback;
    return row;
}

template <class M, class... Rows>
constexpr std::array<PinRow<M>, 1 + sizeof...(Rows)> pinTable(PinRow<M> first, Rows... rest) {
    return {first, PinRow<M>(rest)...};
}

// The description hosts read (IMpFactoryInfo), from the same rows.
template <class M, std::size_t N>
constexpr std::array<MpPinEntry, N> entriesOf(const std::array<PinRow<M>, N>& table) {
    std::array<MpPinEntry, N> entries{};
    for (std::size_t i = 0; i < N; ++i)
        entries[i] = {table[i].name, table[i].kind, table[i].direction, table[i].default_value};
    return entries;
}

template <class M, std::size_t N>
constexpr bool pinNamed(const std::array<PinRow<M>, N>& table, int index, std::string_view name) {
    return index >= 0 && static_cast<std::size_t>(index) < N &&
           std::string_view(table[static_cast<std::size_t>(index)].name) == name;
}

template <class M, std::size_t N>
constexpr bool namesUnique(const std::array<PinRow<M>, N>& table) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (std::string_view(table[i].name) == std::string_view(table[j].name)) return false;
    return true;
}

}  // namespace gmpi
