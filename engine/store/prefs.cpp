/*
 * Forwards profile calls to the one installed store and settles what happens without one. Reads
 * fall back to a default, while writes and deletes first ask CanWrite, which logs the loss and
 * makes them skip the store. The store is not owned, so Install must replace or clear it before it
 * is destroyed.
 */
#include "engine/store/prefs.h"

#include "engine/core/log.h"

namespace sv {
namespace {
ProfileStore* gStore = nullptr;

// True when a store is installed; otherwise says which write was lost.
bool CanWrite(std::string_view what, std::string_view key) {
  if (gStore) return true;
  std::string line = "Profile ";
  line.append(what).append(" of \"").append(key).append("\" lost: no profile store installed");
  Log::Error(line);
  return false;
}
}  // namespace

void Prefs::Install(ProfileStore* store) {
  gStore = store;
}
ProfileStore* Prefs::Store() {
  return gStore;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  return gStore ? gStore->GetInt(key, defaultValue) : defaultValue;
}

void Prefs::SetInt(std::string_view key, int value) {
  if (CanWrite("write", key)) gStore->SetInt(key, value);
}

bool Prefs::SetInts(std::span<const IntWrite> values) {
  // An empty batch counts as written even with no store installed, and logs nothing.
  if (values.empty()) return true;
  std::string keys;
  // Joins the keys for the error line, so "gems" and "rank" are reported as "gems, rank"; one line
  // then covers the whole batch.
  for (const IntWrite& value : values) keys.append(keys.empty() ? "" : ", ").append(value.first);
  if (!CanWrite("write", keys)) return false;
  return gStore->SetInts(values);
}

bool Prefs::SetValues(std::span<const ValueWrite> values) {
  if (values.empty()) return true;
  std::string keys;
  for (const ValueWrite& value : values) keys.append(keys.empty() ? "" : ", ").append(value.key);
  if (!CanWrite("write", keys)) return false;
  return gStore->SetValues(values);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  return gStore ? gStore->GetFloat(key, defaultValue) : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
  if (CanWrite("write", key)) gStore->SetFloat(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  // The default arrives as a view, so it is copied into a string the caller owns.
  return gStore ? gStore->GetString(key, defaultValue) : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (CanWrite("write", key)) gStore->SetString(key, value);
}

bool Prefs::HasKey(std::string_view key) {
  return gStore && gStore->HasKey(key);
}

void Prefs::DeleteKey(std::string_view key) {
  if (CanWrite("delete", key)) gStore->DeleteKey(key);
}

CreditResult Prefs::CreditOnce(std::string_view transactionId, std::string_view key, int amount) {
  // Failed rather than AlreadyCredited: nothing was added, so the purchase has to be tried again
  // later. The log line names the key, not the transaction.
  if (!CanWrite("credit", key)) return CreditResult::Failed;
  return gStore->CreditOnce(transactionId, key, amount);
}

bool Prefs::KeepsProgress() {
  return gStore && gStore->KeepsProgress();
}

}  // namespace sv
