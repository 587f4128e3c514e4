/*
 * Maps each pin kind to the one form of value it takes and throws when a given value has another
 * form. The check on a carried value works out the form from its filled fields, then relies on the
 * check by form for the verdict and the message.
 */
#include "host/pins/value_fit.h"

#include "host/text/host_error.h"

namespace vorlane::host {

ValueForm valueForm(PinKind kind) {
    switch (kind) {
        case PinKind::kText: return ValueForm::kText;
        case PinKind::kMidi:
        case PinKind::kBlob: return ValueForm::kBytes;
        case PinKind::kAudio:
        case PinKind::kFloat:
        case PinKind::kEnum:
        case PinKind::kInteger: return ValueForm::kNumber;
    }
    return ValueForm::kNumber;
}

void checkValueFits(const std::string& where, PinKind kind, ValueForm given) {
    const ValueForm form = valueForm(kind);
    if (given == form) return;
    throw HostError(where + " takes " +
                    (form == ValueForm::kText    ? "a text"
                     : form == ValueForm::kBytes ? "a list of bytes"
                                                 : "a number") +
                    " (" + kindName(kind) + ")");
}

void checkValueFits(const std::string& where, PinKind kind, const PinValue& value) {
    // Both fields are tested, so a value holding text and bytes together is refused by every kind.
    if (!value.text.empty()) checkValueFits(where, kind, ValueForm::kText);
    if (!value.bytes.empty()) checkValueFits(where, kind, ValueForm::kBytes);
}

}  // namespace vorlane::host
