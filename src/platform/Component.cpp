/*
 * Runs a component's timed work, which is coroutine sequences and delayed calls, and handles its
 * enabling and destruction. startSequence() and runSequences() both step a coroutine through
 * resume(), which also sets when it is next due. Stopping only marks an entry; sweepSequences()
 * frees marked entries once no sequence is executing. destroyNow() calls the hook and then
 * markDestroyed(), which ends all pending work.
 */
#include "platform/Component.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Object.h"
#include "platform/World.h"

namespace engine {

Component::~Component() {
    for (auto& r : sequences_)
        if (r.handle) r.handle.destroy();
}

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool on) {
    const bool switchedOn = on && !enabled_;
    enabled_ = on;
    if (switchedOn && started_ && alive()) onEnable();
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && object_ && object_->alive() && object_->activeInHierarchy();
}

SequenceId Component::startSequence(Sequence sequence) {
    // From here on this component owns the coroutine frame and must destroy it, even when it
    // refuses to run it. Refusal returns 0, which is never a real id because ids start at 1.
    Sequence::Handle handle = sequence.release();
    if (!handle || !alive()) {
        if (handle) handle.destroy();
        return 0;
    }
    becomeTimed();
    const SequenceId id = nextSequence_++;
    sequences_.push_back({id, handle, 0.0, world().time().frameCount});
    resume(sequences_.back());
    sweepSequences();
    return id;
}

void Component::resume(Running& entry) {
    // Resuming may start or stop sequences of this component, which can reallocate the vector:
    // work on a copy of the handle and look the entry up again afterwards.
    const SequenceId id = entry.id;
    Sequence::Handle handle = entry.handle;
    entry.inside = true;
    // While the depth is above zero the sweep frees nothing, so a sequence that stops itself or
    // destroys its component keeps the frame it is executing in.
    ++runningDepth_;
    handle.resume();
    --runningDepth_;
    auto it = std::find_if(sequences_.begin(), sequences_.end(), [id](const Running& r) { return r.id == id; });
    if (it == sequences_.end()) return;
    it->inside = false;
    if (handle.done()) {
        std::exception_ptr error = handle.promise().error;
        it->stopped = true;
        // An exception ends only the sequence that threw it: it is logged here and does not reach
        // the frame loop.
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                world().log().write(std::string("sequence failed: ") + e.what());
            } catch (...) {
                world().log().write("sequence failed");
            }
        }
        return;
    }
    const float wait = handle.promise().request.seconds;
    // The wait counts from the current time: 0.5 s asked for at 10.0 is due at 10.5. The frame
    // stamp below makes even a zero wait last until a later frame.
    it->resumeAt = world().time().time + wait;
    it->startedFrame = world().time().frameCount;
}

void Component::sweepSequences() {
    if (runningDepth_ > 0) return;
    std::erase_if(sequences_, [](Running& r) {
        if (!r.stopped || r.inside) return false;
        r.handle.destroy();
        return true;
    });
}

void Component::stopSequence(SequenceId id) {
    for (auto& r : sequences_)
        if (r.id == id) r.stopped = true;
    sweepSequences();
}

void Component::stopAllSequences() {
    for (auto& r : sequences_) r.stopped = true;
    sweepSequences();
}

bool Component::isRunning(SequenceId id) const {
    return std::any_of(sequences_.begin(), sequences_.end(),
                       [id](const Running& r) { return r.id == id && !r.stopped; });
}

void Component::runSequences(double now, std::uint64_t frame) {
    // Sequences started during this pass wait for the next frame.
    const SequenceId last = nextSequence_;
    // Walks by index because a resumed sequence may start others, and the growing vector would
    // invalidate iterators.
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        if (!alive()) break;
        Running& r = sequences_[i];
        if (r.stopped || r.id >= last || r.startedFrame >= frame || now < r.resumeAt) continue;
        resume(r);
    }
    sweepSequences();
}

void Component::becomeTimed() {
    if (timed_) return;
    timed_ = true;
    world().treeChanged();
}

void Component::invoke(std::function<void()> call, float delay) {
    becomeTimed();
    invokes_.push_back({std::move(call), world().time().time + delay, -1.0, world().time().frameCount});
}

void Component::invokeRepeating(std::function<void()> call, float delay, float period) {
    becomeTimed();
    invokes_.push_back({std::move(call), world().time().time + delay, period, world().time().frameCount});
}

void Component::cancelInvokes() {
    // Only marks the entries, since a delayed call may cancel while runInvokes() is walking the
    // list; that pass erases them at its end.
    for (auto& d : invokes_) d.cancelled = true;
}

void Component::runInvokes(double now, std::uint64_t frame) {
    // The count is taken before the loop, so calls added during this pass are not visited in it.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count && i < invokes_.size(); ++i) {
        if (!alive()) break;
        Delayed& d = invokes_[i];
        if (d.cancelled || d.startedFrame >= frame || now < d.dueAt) continue;
        // A single call is marked before it runs. A repeating one advances from its due time, not
        // from now: due at 2.0 with period 0.5 and run at 2.1, it is next due at 2.5, so lateness
        // does not add up.
        if (d.period < 0) d.cancelled = true;
        else d.dueAt += d.period;
        auto call = d.call;  // the list may grow while it runs
        call();
        if (!alive()) return;
    }
    std::erase_if(invokes_, [](const Delayed& d) { return d.cancelled; });
}

void Component::destroyNow() {
    if (!alive() || destroying_) return;
    destroying_ = true;
    // The component still counts as alive during this hook; the life flag falls only in
    // markDestroyed().
    onDestroy();
    markDestroyed();
}

void Component::markDestroyed() {
    if (!*life_) return;
    *life_ = false;
    if (object_) world().componentDied();
    // A sequence executing right now is only marked here, and its frame is freed after it suspends
    // or finishes.
    for (auto& r : sequences_) r.stopped = true;
    invokes_.clear();
    sweepSequences();
}

}  // namespace engine
