#pragma once
#include <optional>
#include <string>

#include "platform/headless/replay_file.h"

namespace sv {

class Engine;

// Frames between two digests of a recording: one a second.
constexpr uint64_t kReplayDigestFrames = 60;

// The game as it stands after frame `frame`, as a few named fields a reader understands (the
// scene, the run's state, the ship, distance, coins, gems, EXP, level, rank, kills, objects,
// the random source, the clock) and a hash of every object's name, activity and place, which
// catches what the named fields do not show. It reads and changes nothing of the game.
Replay::Digest DigestOfGame(Engine& engine, uint64_t frame);

// What differs between the digest replayed and the one recorded, the named fields first
// ("coins 118, recorded 120"); nothing when they agree.
std::optional<std::string> DigestDifference(const Replay::Digest& now,
                                            const Replay::Digest& recorded);

}  // namespace sv
