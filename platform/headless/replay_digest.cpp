/*
 * Boils the state of the game after a frame down to a list of named texts, and compares two such
 * lists. DigestOfGame reads the scene, the scripts object, the stored prefs, the clock and the
 * random state, and puts a hash over the scene's objects last. DigestDifference goes through the
 * recorded fields in their order, so a difference in the hash is told after those in the readable
 * fields.
 */
#include "platform/headless/replay_digest.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/names/tags.h"
#include "game/presentation/starfield.h"
#include "game/run/exp_logic.h"
#include "game/run/player_controller.h"
#include "game/run/run_report.h"
#include "game/run/run_stats.h"
#include "game/run/score_system.h"

namespace sv {
namespace {

// to_chars gives the shortest text that reads back as the same float and ignores the locale, so
// equal values give equal text. It writes no closing NUL, hence the string built from a range.
std::string Number(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Hex(uint64_t value) {
  // 16 hex digits and the closing NUL.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// FNV-1a, 64 bits: small, and the same on every machine.
struct Fnv {
  uint64_t h = 0xcbf29ce484222325ull;
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
      h ^= p[i];
      h *= 0x100000001b3ull;
    }
  }
  template <class T>
  void Value(T v) {
    // Hashes the bytes as they lie in memory, so T must have no padding, and 0.0 and -0.0 count as
    // different.
    Bytes(&v, sizeof v);
  }
};

}  // namespace

Replay::Digest DigestOfGame(Engine& engine, uint64_t frame) {
  Replay::Digest d;
  d.frame = frame;
  auto add = [&d](const char* name, std::string value) { d.fields.emplace_back(name, value); };
  add("scene", engine.scenes().ActiveScene());
  add("state", RunStateName(engine));
  GameObject* scripts = engine.scene().FindWithTag(tags::kScripts);
  // Without the scripts object, or a component on it, these starting texts stand in the digest.
  std::string ship = "none";
  std::string distance = "0", level = "0", exp = "0", kills = "0";
  if (scripts) {
    if (auto* controller = scripts->GetComponent<PlayerController>()) {
      if (GameObject* player = controller->Player.Get()) {
        Vec2 at = player->transform.Position();
        ship = Number(at.x) + "," + Number(at.y);
      }
    }
    if (auto* score = scripts->GetComponent<ScoreSystem>()) distance = Number(score->Score);
    if (auto* e = scripts->GetComponent<ExpLogic>()) {
      level = std::to_string(e->Level);
      exp = std::to_string(e->TotalEXPEarnt);
    }
    if (auto* stats = scripts->GetComponent<RunStats>()) kills = std::to_string(stats->kills);
  }
  add("ship", ship);
  add("distance", distance);
  add("coins", std::to_string(Prefs::GetInt(profile_keys::kMoney, 0)));
  add("gems", std::to_string(Prefs::GetInt(profile_keys::kGems, 0)));
  add("exp", exp);
  add("level", level);
  add("rank", std::to_string(Prefs::GetInt(profile_keys::kRank, 0)));
  add("kills", kills);
  Fnv hash;
  size_t objects = 0;
  // The order of Objects() matters: the same objects in another order give another hash.
  for (const auto& object : engine.scene().Objects()) {
    if (object->IsDestroyed()) continue;
    // The stars are looks only, and headless play lets them wait: a session recorded in a
    // window must agree with its headless replay.
    if (const GameObject* parent = object->transform.Parent();
        parent && parent->GetComponent<Starfield>())
      continue;
    // The count and the hash take the same objects: a starfield itself is in both, its direct
    // children in neither.
    ++objects;
    hash.Bytes(object->name.data(), object->name.size());
    hash.Value(object->ActiveInHierarchy());
    Vec2 at = object->transform.Position();
    hash.Value(at.x);
    hash.Value(at.y);
    hash.Value(object->transform.Rotation());
  }
  hash.Value(engine.time.time);
  hash.Value(engine.time.timeScale);
  add("objects", std::to_string(objects));
  add("random", Hex(engine.random.State()));
  // This text goes through a float; the hash above takes the clock as it is.
  add("time", Number(static_cast<float>(engine.time.time)));
  add("hash", Hex(hash.h));
  return d;
}

// A recorded field that is absent now shows as "(none)". Frame numbers are not compared, nor are
// fields that only `now` has.
std::optional<std::string> DigestDifference(const Replay::Digest& now,
                                            const Replay::Digest& recorded) {
  std::string differences;
  for (const auto& [name, value] : recorded.fields) {
    std::string mine = "(none)";
    for (const auto& [n, v] : now.fields) {
      if (n == name) mine = v;
    }
    if (mine == value) continue;
    if (!differences.empty()) differences += "; ";
    differences += name + " " + mine + ", recorded " + value;
  }
  if (differences.empty()) return std::nullopt;
  return differences;
}

}  // namespace sv
