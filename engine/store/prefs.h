#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/store/profile_store.h"

namespace sv {

// The game's one access point to the player's profile. The program installs the store at
// start-up; game code reads and writes through these calls. With no store installed a read
// yields its default and a write is dropped with an error line in the log.
class Prefs {
 public:
  // Installs the store every call goes to (not owned); nullptr uninstalls.
  static void Install(ProfileStore* store);
  static ProfileStore* Store();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  // All of the values or none of them (see ProfileStore::SetInts); false when none were written.
  static bool SetInts(std::span<const IntWrite> values);
  // Values of any type, all or none (see ProfileStore::SetValues); false when none were written.
  static bool SetValues(std::span<const ValueWrite> values);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static CreditResult CreditOnce(std::string_view transactionId, std::string_view key, int amount);
  // Whether progress is being kept (false with no store installed).
  static bool KeepsProgress();
};

}  // namespace sv
