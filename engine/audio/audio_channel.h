#pragma once
#include "engine/audio/audio_clip.h"

namespace sv {

// One playback source: a current clip with volume, pitch and loop flag, plus a few
// voices for one-shots that overlap whatever else the channel is sounding.
//
// Volume is applied at once to everything the channel sounds, one-shots included
// (muting a channel silences its one-shots still ringing). Pitch is taken by a
// sound when it starts: a one-shot keeps the pitch it was started with, so shots
// fired in quick succession each keep their own random pitch.
class AudioChannel {
 public:
  virtual ~AudioChannel() = default;

  virtual void SetClip(ClipRef clip) = 0;
  virtual const ClipRef& Clip() const = 0;
  // Plays the current clip from its start, restarting it if it is already playing.
  virtual void Play() = 0;
  // Plays `clip` once at channel volume x `volumeScale`, on top of what is playing.
  virtual void PlayOneShot(const ClipRef& clip, float volumeScale) = 0;
  // Stops the current clip and every one-shot of the channel.
  virtual void Stop() = 0;
  // True while the current clip plays (one-shots do not count).
  virtual bool IsPlaying() const = 0;

  virtual void SetVolume(float volume) = 0;
  virtual float Volume() const = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual float Pitch() const = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual bool Loop() const = 0;
};

}  // namespace sv
