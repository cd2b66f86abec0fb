/*
 * Wraps another ProfileStore and forwards the calls to it, except that CreditOnce can be switched
 * to report a failure. It keeps no values of its own, so reads through the wrapper and through the
 * wrapped store agree.
 */
#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/store/profile_store.h"

namespace sv::testing {

// A real profile whose paid credits can be made to fail, as on a full disk.
class FlakyCredits : public ProfileStore {
 public:
  explicit FlakyCredits(ProfileStore& real) : real_(real) {}
  bool failCredits = false;

  int GetInt(std::string_view k, int d) override { return real_.GetInt(k, d); }
  void SetInt(std::string_view k, int v) override { real_.SetInt(k, v); }
  float GetFloat(std::string_view k, float d) override { return real_.GetFloat(k, d); }
  void SetFloat(std::string_view k, float v) override { real_.SetFloat(k, v); }
  std::string GetString(std::string_view k, std::string_view d) override {
    return real_.GetString(k, d);
  }
  void SetString(std::string_view k, std::string_view v) override { real_.SetString(k, v); }
  bool HasKey(std::string_view k) override { return real_.HasKey(k); }
  void DeleteKey(std::string_view k) override { real_.DeleteKey(k); }
  bool SetInts(std::span<const IntWrite> v) override { return real_.SetInts(v); }
  bool SetValues(std::span<const ValueWrite> v) override { return real_.SetValues(v); }
  // While failCredits is set the real store is not called, so it learns nothing of the id, and the
  // same credit can be tried again once the flag is cleared.
  CreditResult CreditOnce(std::string_view id, std::string_view k, int amount) override {
    return failCredits ? CreditResult::Failed : real_.CreditOnce(id, k, amount);
  }

 private:
  // Borrowed, not owned: the wrapped store must outlive this object.
  ProfileStore& real_;
};

}  // namespace sv::testing
