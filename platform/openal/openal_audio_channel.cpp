/*
 * Plays clips on OpenAL sources: one lasting source for the channel's own clip, and a pool of
 * reusable ones for overlapping one-shots. Volume, pitch and loop are kept in fields and applied
 * again whenever a sound starts, so they can be set before there is anything to play. Buffers come
 * from the shared context, which is made current before the sources are touched because AL calls
 * act on whichever context is current. A source id of 0 means none could be made, and the main
 * source's calls are then skipped.
 */
#include "platform/openal/openal_audio_channel.h"

#include <algorithm>

namespace sv {
namespace {

// OpenAL wants a positive pitch; a pitch of 0 would never finish.
float AlPitch(float pitch) {
  // A pitch of 0 is played as 0.01 and 20 as 8, while Pitch() still returns the number that was
  // set.
  return std::clamp(pitch, 0.01f, 8.0f);
}

}  // namespace

OpenALAudioChannel::OpenALAudioChannel(std::shared_ptr<OpenALContext> context)
    : context_(std::move(context)) {
  context_->MakeCurrent();
  source_ = NewSource();
}

OpenALAudioChannel::~OpenALAudioChannel() {
  context_->MakeCurrent();
  // The sources go while context_ is still held; the member is released only after this body, and
  // that may close the device.
  if (source_) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  for (OneShot& shot : oneShots_) {
    alSourceStop(shot.source);
    alDeleteSources(1, &shot.source);
  }
}

ALuint OpenALAudioChannel::NewSource() {
  // Clears any earlier error, so the check below speaks only for alGenSources.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Fixed at the listener's own position, the sound is neither panned nor weakened by distance.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  return source;
}

bool OpenALAudioChannel::Sounding(ALuint source) {
  if (!source) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void OpenALAudioChannel::SetClip(ClipRef clip) {
  context_->MakeCurrent();
  if (source_) {
    // A source cannot change buffers while it plays; a new clip starts stopped.
    alSourceStop(source_);
    // Buffer 0 detaches the old clip. One-shots are left to play on.
    alSourcei(source_, AL_BUFFER, 0);
  }
  clip_ = std::move(clip);
}

void OpenALAudioChannel::Play() {
  if (!source_ || !clip_) return;
  const ALuint buffer = context_->Buffer(clip_);
  if (!buffer) return;
  context_->MakeCurrent();
  // Playing again restarts the clip from its beginning, and the stop also lets the buffer be
  // replaced.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcef(source_, AL_GAIN, volume_);
  alSourcef(source_, AL_PITCH, AlPitch(pitch_));
  alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  alSourcePlay(source_);
}

// Prefers a voice that has finished, then a new one while the pool is below its limit, then the
// oldest. The pointer leads into oneShots_, so it holds only until the vector next grows.
OpenALAudioChannel::OneShot* OpenALAudioChannel::FreeOneShot() {
  for (OneShot& shot : oneShots_) {
    if (!Sounding(shot.source)) return &shot;
  }
  if (oneShots_.size() < kMaxOneShots) {
    if (const ALuint source = NewSource()) {
      OneShot shot;
      shot.source = source;
      oneShots_.push_back(shot);
      return &oneShots_.back();
    }
  }
  if (oneShots_.empty()) return nullptr;
  // Every voice is busy: the one that has sounded longest gives way.
  return &*std::min_element(
      oneShots_.begin(), oneShots_.end(),
      [](const OneShot& a, const OneShot& b) { return a.started < b.started; });
}

void OpenALAudioChannel::PlayOneShot(const ClipRef& clip, float volumeScale) {
  if (!clip) return;
  const ALuint buffer = context_->Buffer(clip);
  if (!buffer) return;
  context_->MakeCurrent();
  OneShot* shot = FreeOneShot();
  if (!shot) return;
  alSourceStop(shot->source);
  alSourcei(shot->source, AL_BUFFER, static_cast<ALint>(buffer));
  shot->volumeScale = std::max(0.0f, volumeScale);
  // The running count serves as an age: with voices 1 to 6 all sounding, the seventh one-shot
  // takes over voice 1.
  shot->started = ++oneShotCount_;
  shot->clip = clip;
  alSourcef(shot->source, AL_GAIN, volume_ * shot->volumeScale);
  alSourcef(shot->source, AL_PITCH, AlPitch(pitch_));
  alSourcei(shot->source, AL_LOOPING, AL_FALSE);
  alSourcePlay(shot->source);
}

void OpenALAudioChannel::Stop() {
  context_->MakeCurrent();
  if (source_) alSourceStop(source_);
  // One-shots are silenced too, although IsPlaying answers for the main source alone.
  for (OneShot& shot : oneShots_) alSourceStop(shot.source);
}

bool OpenALAudioChannel::IsPlaying() const {
  context_->MakeCurrent();
  return Sounding(source_);
}

size_t OpenALAudioChannel::OneShotsPlaying() const {
  context_->MakeCurrent();
  return static_cast<size_t>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                           [](const OneShot& s) { return Sounding(s.source); }));
}

void OpenALAudioChannel::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  context_->MakeCurrent();
  if (source_) alSourcef(source_, AL_GAIN, volume_);
  // Each one-shot keeps its own scale: at volume 0.5 a scale of 1.5 gives a gain of 0.75.
  for (OneShot& shot : oneShots_) alSourcef(shot.source, AL_GAIN, volume_ * shot.volumeScale);
}

void OpenALAudioChannel::SetPitch(float pitch) {
  pitch_ = pitch;
  context_->MakeCurrent();
  // One-shots already sounding keep the pitch they started with; the next one picks up the new
  // value.
  if (source_) alSourcef(source_, AL_PITCH, AlPitch(pitch_));
}

void OpenALAudioChannel::SetLoop(bool loop) {
  loop_ = loop;
  context_->MakeCurrent();
  if (source_) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

}  // namespace sv
