/*
 * Owns an OpenAL device and context, and turns each clip into a buffer once for all channels to
 * share. The calls that need this context go through MakeCurrent, which remembers the last one set
 * and skips the switch when nothing changes. Teardown runs in the reverse order of creation.
 */
#include "platform/openal/openal_context.h"

#include <string>

#include "engine/core/log.h"

namespace sv {
namespace {
OpenALContext* current = nullptr;
}

OpenALContext::OpenALContext(ALCdevice* device, ALCcontext* context, int sampleRate)
    : device_(device), context_(context), sampleRate_(sampleRate) {
  MakeCurrent();
  // The game's sounds are not placed in space: no distance fall-off.
  alDistanceModel(AL_NONE);
}

OpenALContext::~OpenALContext() {
  MakeCurrent();
  for (auto& [clip, upload] : buffers_) alDeleteBuffers(1, &upload.buffer);
  // The context must be released before it is destroyed, and destroyed before its device closes.
  // Clearing `current` keeps a later context at the same address from being taken for this one.
  alcMakeContextCurrent(nullptr);
  current = nullptr;
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenALContext::MakeCurrent() {
  if (current == this) return;
  alcMakeContextCurrent(context_);
  current = this;
}

ALuint OpenALContext::Buffer(const ClipRef& clip) {
  if (!clip || clip->pcm.empty() || clip->sampleRate <= 0) return 0;
  const auto found = buffers_.find(clip.get());
  if (found != buffers_.end()) return found->second.buffer;
  MakeCurrent();
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, clip->pcm.data(),
               static_cast<ALsizei>(clip->pcm.size() * sizeof(int16_t)), clip->sampleRate);
  if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
    Log::Warning("Audio: the clip '" + clip->name + "' could not be loaded (OpenAL error " +
                 std::to_string(error) + ")");
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  // Only successful uploads are remembered, so a refused clip is tried, and logged, again at its
  // next use.
  buffers_[clip.get()] = Upload{clip, buffer};
  return buffer;
}

}  // namespace sv
