/*
 * Plays a patch engine and replaces it with another while the sound goes on. Each run takes over a
 * finished engine, reads the control events, renders, crossfades while two engines are live, and
 * then writes the notify sequence. A path from the control port goes through handleObject to work,
 * and the built engine returns through workResponse into waiting_; a restore leaves its engine in
 * restored_ instead. Engines are passed on by raw pointer, so whoever takes one from a slot or a
 * message must keep it, pass it on or delete it.
 */
#include "lv2/patch_player.h"

#include <lv2/atom/util.h>
#include <lv2/midi/midi.h>
#include <lv2/patch/patch.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/text/host_error.h"
#include "lv2/patch_files.h"

namespace vorlane::lv2 {

namespace {

// Throwing here makes the constructor fail, so map_ and schedule_ are non-null for the object's
// whole life and are used without checks.
template <typename Feature>
const Feature* need(const LV2_Feature* const* features, const char* uri) {
    const auto* data = static_cast<const Feature*>(findFeature(features, uri));
    if (data == nullptr) throw host::HostError(std::string("the host offers no ") + uri);
    return data;
}

// Frees a path a state feature handed out, as the host asks.
void freeStatePath(const LV2_Feature* const* features, char* path) {
    const auto* free_path = static_cast<const LV2_State_Free_Path*>(findFeature(features, LV2_STATE__freePath));
    if (free_path != nullptr)
        free_path->free_path(free_path->handle, path);
    else
        std::free(path);  // NOLINT(cppcoreguidelines-no-malloc): the host made it with malloc
}

}  // namespace

// panel_ dereferences map_ while it is built, so map_ has to stay declared before it in the class.
// The fade is at least one sample long because runEngines divides by it; at 48000 Hz it is 480
// samples.
PatchPlayer::PatchPlayer(bool effect, double sample_rate, std::filesystem::path bundle, int max_block,
                         const LV2_Feature* const* features)
    : effect_(effect),
      settings_{std::move(bundle), sample_rate, max_block},
      log_(effect ? kPlayerFxKey : kPlayerKey, features),
      map_(need<LV2_URID_Map>(features, LV2_URID__map)),
      schedule_(need<LV2_Worker_Schedule>(features, LV2_WORKER__schedule)),
      fade_length_(static_cast<uint32_t>(std::max(1.0, std::round(kHandoverSeconds * sample_rate)))),
      panel_(*map_, sample_rate) {
    const auto map = [this](const char* uri) { return map_->map(map_->handle, uri); };
    uris_.atom_path = map(LV2_ATOM__Path);
    uris_.atom_string = map(LV2_ATOM__String);
    uris_.atom_object = map(LV2_ATOM__Object);
    uris_.atom_blank = map(LV2_ATOM__Blank);
    uris_.atom_urid = map(LV2_ATOM__URID);
    uris_.atom_sequence = map(LV2_ATOM__Sequence);
    uris_.midi_event = map(LV2_MIDI__MidiEvent);
    uris_.patch_set = map(LV2_PATCH__Set);
    uris_.patch_get = map(LV2_PATCH__Get);
    uris_.patch_property = map(LV2_PATCH__property);
    uris_.patch_value = map(LV2_PATCH__value);
    uris_.file = map(kPlayerFileProperty);
    // The property names count from 1 and the array from 0, so index 0 holds the URID of the name
    // ending in 1.
    for (int m = 0; m < kMacroCount; ++m)
        uris_.macros[static_cast<std::size_t>(m)] = map((kPlayerMacroProperty + std::to_string(m + 1)).c_str());
    lv2_atom_forge_init(&forge_, const_cast<LV2_URID_Map*>(map_));
}

// An engine sits in one slot at a time, so none is deleted twice, and empty slots are null, which
// delete accepts.
PatchPlayer::~PatchPlayer() {
    delete restored_.exchange(nullptr);
    delete waiting_;
    delete fading_;
    delete current_;
    delete retired_;
}

// Only stores the pointers. A port may be left null: run and the methods it calls check the
// control, notify and audio pointers before using them.
void PatchPlayer::connectPort(uint32_t port, void* data) {
    switch (port) {
        case kPlayerControlPort: control_ = static_cast<const LV2_Atom_Sequence*>(data); return;
        case kPlayerNotifyPort: notify_port_ = static_cast<LV2_Atom_Sequence*>(data); return;
        case kPlayerLeftPort: left_ = static_cast<float*>(data); return;
        case kPlayerRightPort: right_ = static_cast<float*>(data); return;
        case kPlayerLeftInPort:
            // Without the effect these stay null, and runEngines then hands the engines null
            // inputs.
            if (effect_) left_in_ = static_cast<const float*>(data);
            return;
        case kPlayerRightInPort:
            if (effect_) right_in_ = static_cast<const float*>(data);
            return;
        default: break;
    }
    // Port 7, for example, is macro index 3.
    if (port >= kPlayerFirstMacro && port < kPlayerFirstMacro + kMacroCount)
        macros_[port - kPlayerFirstMacro] = static_cast<const float*>(data);
}

// A patch built by a restore, or by the worker while a fade runs, waits here for its turn.
void PatchPlayer::handOver() {
    // Runs before the control events are read, so that the MIDI of this run already reaches an
    // engine that takes over in it.
    retryRetired();
    // The exchange gives the pointer to one side only: either run takes it here, or a later
    // restore gets it back and deletes it. A restored engine displaces one still waiting, which
    // has never played and goes to the worker to be freed.
    if (PlayerEngine* restored = restored_.exchange(nullptr)) {
        if (waiting_ != nullptr) sendToWorker(waiting_);
        waiting_ = restored;
    }
    // A new engine has to wait while a fade runs, so at most two engines render at once.
    if (waiting_ == nullptr || fading_ != nullptr) return;
    // current_ is null for the first patch and also after a patch threw in run; in both cases
    // there is nothing to fade from.
    if (current_ != nullptr) {
        fading_ = current_;
        fade_done_ = 0;
    }
    current_ = waiting_;
    waiting_ = nullptr;
    fresh_ = true;
    notify_due_ = true;
    problem_length_ = 0;  // what was refused before is no longer the news
}

// Called where the fade ends and from run's catch block. The slot is cleared because the engine
// now belongs to the worker and must not be touched here again.
void PatchPlayer::finishFade() {
    sendToWorker(fading_);
    fading_ = nullptr;
}

// Frees an engine in the worker; the audio thread never frees one.
void PatchPlayer::sendToWorker(PlayerEngine* engine) {
    // The message carries just the pointer, and work deletes what it points to, so the caller has
    // to drop its own copy.
    const EngineMessage message{Work::kFree, engine};
    if (schedule_->schedule_work(schedule_->handle, sizeof message, &message) != LV2_WORKER_SUCCESS &&
        retired_ == nullptr)
        retired_ = engine;  // the host's queue is full: sent again at the next run
}

void PatchPlayer::retryRetired() {
    if (retired_ == nullptr) return;
    PlayerEngine* engine = retired_;
    // Cleared before sending, because sendToWorker parks an engine only in an empty slot. If the
    // queue is still full the engine lands here again; if it was accepted, no pointer stays behind
    // to be freed twice.
    retired_ = nullptr;
    sendToWorker(engine);
}

void PatchPlayer::handleObject(const LV2_Atom_Object* object) {
    // Any patch:Get is answered with the path and all labels, whatever property it asks for;
    // notify writes them later in the same run.
    if (object->body.otype == uris_.patch_get) {
        notify_due_ = true;
        return;
    }
    if (object->body.otype != uris_.patch_set) return;
    const LV2_Atom* property = nullptr;
    const LV2_Atom* value = nullptr;
    lv2_atom_object_get(object, uris_.patch_property, &property, uris_.patch_value, &value, 0);
    if (property == nullptr || property->type != uris_.atom_urid ||
        reinterpret_cast<const LV2_Atom_URID*>(property)->body != uris_.file)
        return;
    // The upper limit is the room load_message_ has after the kind: a path of 4096 bytes still
    // fits exactly, one byte more is ignored.
    if (value == nullptr || (value->type != uris_.atom_path && value->type != uris_.atom_string) || value->size == 0 ||
        value->size > kMaxPathBytes)
        return;
    // The message is the kind followed by the bare path bytes, the layout work reads. It is put
    // together in a member buffer, so the audio thread allocates nothing for it.
    const auto kind = static_cast<uint32_t>(Work::kLoad);
    std::memcpy(load_message_.data(), &kind, sizeof kind);
    std::memcpy(load_message_.data() + sizeof kind, LV2_ATOM_BODY_CONST(value), value->size);
    schedule_->schedule_work(schedule_->handle, static_cast<uint32_t>(sizeof kind + value->size), load_message_.data());
}

void PatchPlayer::readControl(uint32_t samples) {
    if (control_ == nullptr) return;
    LV2_ATOM_SEQUENCE_FOREACH(control_, event) {
        if (event->body.type == uris_.midi_event) {
            const auto* bytes = static_cast<const uint8_t*>(LV2_ATOM_BODY_CONST(&event->body));
            const host::ByteList* held = midi_room_.hold(std::span(bytes, event->body.size));
            if (held == nullptr) continue;  // not MIDI, or more long messages at once than there is room for
            // An event stamped outside the run moves to the nearest frame in it: in a run of 256
            // samples, frame 300 becomes 255 and frame -2 becomes 0.
            const int64_t frame = std::clamp<int64_t>(event->time.frames, 0, samples - 1);
            // The fading engine gets the same events, so a note released during the handover is
            // released there too.
            for (PlayerEngine* engine : {current_, fading_})
                if (engine != nullptr) engine->postMidi(*held, frame);
        } else if (event->body.type == uris_.atom_object || event->body.type == uris_.atom_blank) {
            handleObject(reinterpret_cast<const LV2_Atom_Object*>(&event->body));
        }
    }
}

// Both engines run while one hands over; the run is cut where the fade ends.
void PatchPlayer::runEngines(uint32_t samples) {
    // Each pass renders as much as the run, the engine's block limit and the rest of the fade
    // allow. With a limit of 512 and a new fade of 480, a run of 1024 is cut into 480, 512 and 32
    // samples.
    uint32_t done = 0;
    while (done < samples && current_ != nullptr) {
        uint32_t count = std::min(samples - done, static_cast<uint32_t>(settings_.max_block));
        if (fading_ != nullptr) count = std::min(count, fade_length_ - fade_done_);
        const float* in_left = left_in_ != nullptr ? left_in_ + done : nullptr;
        const float* in_right = right_in_ != nullptr ? right_in_ + done : nullptr;
        current_->run(count, in_left, in_right);
        // The new engine's sound goes to the output first, since the fade below mixes the old
        // engine into what already stands there.
        std::copy(current_->left(), current_->left() + count, left_ + done);
        std::copy(current_->right(), current_->right() + count, right_ + done);
        if (fading_ != nullptr) {
            fading_->run(count, in_left, in_right);
            for (uint32_t i = 0; i < count; ++i) {
                // fade_done_ carries the position over from run to run. With a length of 480 the
                // gain starts at 0, is 0.5 at sample 240 and ends at 479/480; the sample after
                // that comes from the new engine alone.
                const float gain = static_cast<float>(fade_done_ + i) / static_cast<float>(fade_length_);
                left_[done + i] = fading_->left()[i] * (1.0f - gain) + left_[done + i] * gain;
                right_[done + i] = fading_->right()[i] * (1.0f - gain) + right_[done + i] * gain;
            }
            fade_done_ += count;
            if (fade_done_ >= fade_length_) finishFade();
        }
        done += count;
    }
    // With no engine the loop never starts and the whole run is filled with silence; after a
    // complete loop nothing is left to fill.
    std::fill(left_ + done, left_ + samples, 0.0f);
    std::fill(right_ + done, right_ + samples, 0.0f);
}

// The path and what each macro does, as patch:Set messages.
void PatchPlayer::notify() {
    // Needs the sequence that run has opened in forge_. The flag stays set until there is both an
    // engine to describe and a port to write to.
    if (!notify_due_ || current_ == nullptr || notify_port_ == nullptr) return;
    notify_due_ = false;
    const auto set = [this](LV2_URID property, LV2_URID type, const std::string& text) {
        lv2_atom_forge_frame_time(&forge_, 0);
        LV2_Atom_Forge_Frame frame;
        // A return of 0 means the buffer has no room for the object, so its fields are not
        // attempted.
        if (lv2_atom_forge_object(&forge_, &frame, 0, uris_.patch_set) == 0) return;
        lv2_atom_forge_key(&forge_, uris_.patch_property);
        lv2_atom_forge_urid(&forge_, property);
        lv2_atom_forge_key(&forge_, uris_.patch_value);
        lv2_atom_forge_typed_string(&forge_, type, text.c_str(), static_cast<uint32_t>(text.size()));
        lv2_atom_forge_pop(&forge_, &frame);
    };
    set(uris_.file, uris_.atom_path, current_->path());
    for (int m = 0; m < kMacroCount; ++m)
        set(uris_.macros[static_cast<std::size_t>(m)], uris_.atom_string, current_->label(m));
}

void PatchPlayer::run(uint32_t samples) noexcept {
    host::touchThreadState();
    LV2_Atom_Forge_Frame sequence;
    if (notify_port_ != nullptr) {
        // Before the run the port's atom size tells how much room the host gives. It has to be
        // read here, because the sequence head is then written over that same header.
        lv2_atom_forge_set_buffer(&forge_, reinterpret_cast<uint8_t*>(notify_port_), notify_port_->atom.size);
        lv2_atom_forge_sequence_head(&forge_, &sequence, 0);
    }
    if (left_ != nullptr && right_ != nullptr) {
        handOver();
        readControl(samples);
        try {
            // fresh_ is true only in the first run of an engine that has just taken over. The
            // fading engine has had its macro values already, so it is passed false.
            if (current_ != nullptr) current_->updateMacros(macros_, fresh_);
            if (fading_ != nullptr) fading_->updateMacros(macros_, false);
            fresh_ = false;
            runEngines(samples);
        } catch (...) {
            // What plays stops: nothing may cross into the host. A new patch brings sound back.
            std::fill(left_, left_ + samples, 0.0f);
            std::fill(right_, right_ + samples, 0.0f);
            // Either engine may have thrown, so both are given up; with current_ null, later runs
            // are silent until handOver installs another.
            if (fading_ != nullptr) finishFade();
            if (current_ != nullptr) sendToWorker(current_);
            current_ = nullptr;
            const std::size_t length = std::min(std::strlen(kFailedText), problem_.size());
            std::memcpy(problem_.data(), kFailedText, length);
            problem_length_ = static_cast<uint32_t>(length);
        }
    }
    // Tapped after the catch block, so the panel sees what really went out, silence included. With
    // no left port connected, the tap only counts the time.
    panel_.tap(left_, samples);
    if (notify_port_ != nullptr) {
        // The path and labels come before the panel's message and so get the buffer's room first;
        // append skips its message when the rest is too small.
        notify();
        panel_.append(forge_, current_ != nullptr ? std::string_view(current_->name()) : std::string_view(),
                      std::string_view(), std::string_view(problem_.data(), problem_length_));
        lv2_atom_forge_pop(&forge_, &sequence);
    }
}

// The engine stays in its unique_ptr until the path is stored, so an exception from that copy
// frees it. A refused patch leaves path_ as it was, and on success the caller owns the engine.
PlayerEngine* PatchPlayer::load(const std::string& path, std::string* problem) noexcept {
    std::string why;
    try {
        auto engine = std::make_unique<PlayerEngine>(path, settings_);
        const std::lock_guard lock(path_mutex_);
        path_ = path;
        return engine.release();
    } catch (const std::exception& refused) {
        why = refused.what();
    } catch (...) {
        why = "patch \"" + path + "\": cannot be played";
    }
    log_.error(why);
    if (problem != nullptr) *problem = std::move(why);
    return nullptr;
}

// Each message starts with its kind, which decides how the rest is read. The bytes are copied out
// with memcpy, so the host's buffer needs no particular alignment.
LV2_Worker_Status PatchPlayer::work(LV2_Worker_Respond_Function respond, LV2_Worker_Respond_Handle handle,
                                    uint32_t size, const void* data) noexcept {
    uint32_t kind = 0;
    if (size < sizeof kind) return LV2_WORKER_ERR_UNKNOWN;
    std::memcpy(&kind, data, sizeof kind);
    if (kind == static_cast<uint32_t>(Work::kFree) && size == sizeof(EngineMessage)) {
        EngineMessage message{};
        std::memcpy(&message, data, sizeof message);
        delete message.engine;
        return LV2_WORKER_SUCCESS;
    }
    if (kind != static_cast<uint32_t>(Work::kLoad)) return LV2_WORKER_ERR_UNKNOWN;
    const char* text = static_cast<const char*>(data) + sizeof kind;
    // Takes the path with or without a terminating zero: it ends at the first zero or at the
    // message's end, whichever comes first.
    const std::string path(text, strnlen(text, size - sizeof kind));
    std::string problem;
    PlayerEngine* engine = load(path, &problem);
    if (engine == nullptr) {
        // Refused and logged; the panel hears of it through run. What plays keeps playing.
        RefusalMessage refusal{Work::kRefused, 0, {}};
        // The length travels with the text, which has no terminator; a refusal of 1500 bytes is
        // cut to 1024.
        refusal.length = static_cast<uint32_t>(std::min(problem.size(), refusal.text.size()));
        std::memcpy(refusal.text.data(), problem.data(), refusal.length);
        respond(handle, sizeof refusal, &refusal);
        return LV2_WORKER_SUCCESS;
    }
    const EngineMessage message{Work::kLoad, engine};
    // Once the host accepts the response the engine belongs to workResponse; until then it is
    // still owned here and has to be deleted on failure.
    if (respond(handle, sizeof message, &message) != LV2_WORKER_SUCCESS) {
        delete engine;
        log_.error("patch \"" + path + "\": the host did not take the loaded patch back");
        return LV2_WORKER_ERR_NO_SPACE;
    }
    return LV2_WORKER_SUCCESS;
}

LV2_Worker_Status PatchPlayer::workResponse(uint32_t size, const void* data) noexcept {
    // The size tells the two answers apart before any field is read: a refusal carries 1024 bytes
    // of text, an engine message little more than a pointer.
    if (size == sizeof(RefusalMessage)) {
        RefusalMessage refusal{};
        std::memcpy(&refusal, data, sizeof refusal);
        if (refusal.kind != Work::kRefused) return LV2_WORKER_ERR_UNKNOWN;
        problem_length_ = std::min<uint32_t>(refusal.length, static_cast<uint32_t>(problem_.size()));
        std::memcpy(problem_.data(), refusal.text.data(), problem_length_);
        return LV2_WORKER_SUCCESS;
    }
    if (size != sizeof(EngineMessage)) return LV2_WORKER_ERR_UNKNOWN;
    EngineMessage message{};
    std::memcpy(&message, data, sizeof message);
    // Of two loads finished before a handover, the later one wins. The engine stored here starts
    // at the next handOver with no fade in progress.
    if (waiting_ != nullptr) sendToWorker(waiting_);
    waiting_ = message.engine;
    return LV2_WORKER_SUCCESS;
}

LV2_State_Status PatchPlayer::save(LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                                   const LV2_Feature* const* features) noexcept {
    try {
        std::string path;
        {
            // The lock covers only the string copy, so a load does not have to wait while files
            // are copied below.
            const std::lock_guard lock(path_mutex_);
            path = path_;
        }
        // With no patch built yet nothing is stored, and restore in turn treats a missing value as
        // success.
        if (path.empty()) return LV2_STATE_SUCCESS;
        const auto* map_path = static_cast<const LV2_State_Map_Path*>(findFeature(features, LV2_STATE__mapPath));
        if (map_path == nullptr) {
            log_.error("cannot save the patch's path: the host offers no state:mapPath");
            return LV2_STATE_ERR_NO_FEATURE;
        }
        std::string saved = path;
        if (const auto* make_path =
                static_cast<const LV2_State_Make_Path*>(findFeature(features, LV2_STATE__makePath))) {
            char* folder = make_path->path(make_path->handle, kPlayerKey);
            if (folder != nullptr) {
                // The inner try keeps a failed copy from ending the save: the original path is
                // stored instead, and the folder's path is still released below.
                try {
                    saved = copyPatchFiles(path, folder).string();
                } catch (const std::exception& problem) {
                    log_.warning(std::string(problem.what()) + "; the state names the patch where it lies");
                }
                freeStatePath(features, folder);
            }
        }
        char* abstract = map_path->abstract_path(map_path->handle, saved.c_str());
        if (abstract == nullptr) return LV2_STATE_ERR_UNKNOWN;
        // The stored size includes the terminating zero. The abstract path is released only after
        // store has returned, since store reads from it.
        const LV2_State_Status status = store(handle, uris_.file, abstract, std::strlen(abstract) + 1, uris_.atom_path,
                                              LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
        freeStatePath(features, abstract);
        return status;
    } catch (const std::exception& problem) {
        log_.error(std::string("cannot save the state: ") + problem.what());
    }
    return LV2_STATE_ERR_UNKNOWN;
}

LV2_State_Status PatchPlayer::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle, uint32_t,
                                      const LV2_Feature* const* features) noexcept {
    try {
        std::size_t size = 0;
        uint32_t type = 0;
        uint32_t flags = 0;
        const void* value = retrieve(handle, uris_.file, &size, &type, &flags);
        // A state without a path changes nothing: what plays goes on.
        if (value == nullptr) return LV2_STATE_SUCCESS;
        if (type != uris_.atom_path || size == 0) return LV2_STATE_ERR_BAD_TYPE;
        const std::string stored(static_cast<const char*>(value), strnlen(static_cast<const char*>(value), size));
        std::string path = stored;
        // Without state:mapPath, or when it returns null, the stored text is used as the path as
        // it stands.
        if (const auto* map_path = static_cast<const LV2_State_Map_Path*>(findFeature(features, LV2_STATE__mapPath))) {
            char* absolute = map_path->absolute_path(map_path->handle, stored.c_str());
            if (absolute != nullptr) {
                path = absolute;
                freeStatePath(features, absolute);
            }
        }
        // Built on the calling thread; a refusal is logged by load and leaves both restored_ and
        // the playing engine alone.
        PlayerEngine* engine = load(path);
        if (engine == nullptr) return LV2_STATE_ERR_UNKNOWN;
        delete restored_.exchange(engine);  // one run has not taken yet: never seen by run
        return LV2_STATE_SUCCESS;
    } catch (const std::exception& problem) {
        log_.error(std::string("cannot restore the state: ") + problem.what());
    }
    return LV2_STATE_ERR_UNKNOWN;
}

}  // namespace vorlane::lv2
