#pragma once
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace sv {

// Several int values written together: a key and the value it gets.
using IntWrite = std::pair<std::string_view, int>;

// One of several values of any type written together.
struct ValueWrite {
  std::string_view key;
  std::variant<int, float, std::string_view> value;
};

// Outcome of crediting a paid purchase.
enum class CreditResult {
  Credited,         // the amount was added and the transaction id recorded, together
  AlreadyCredited,  // the id was recorded before: nothing changed
  Failed,           // nothing changed (storage error); the purchase should be tried again later
};

// The player's persistent key-value store: one namespace for the whole game.
// Every read passes its default; a write is visible to the next read at once and is
// kept by the store itself (no flush call exists).
class ProfileStore {
 public:
  virtual ~ProfileStore() = default;

  virtual int GetInt(std::string_view key, int defaultValue) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  // Writes every value in one durable transaction: afterwards the profile holds all of them, or,
  // when this returns false (storage error, logged), none of them changed. For values that
  // belong together, such as a rank and the rewards it pays.
  virtual bool SetInts(std::span<const IntWrite> values) = 0;
  // The same for values of any type together, such as the wiped profile of a progress reset,
  // or a wallet and the text of the day that paid it.
  virtual bool SetValues(std::span<const ValueWrite> values) = 0;

  // Adds `amount` to the int at `key` and records `transactionId`, in one durable
  // transaction, unless that id was credited before: a purchase delivered twice pays once.
  virtual CreditResult CreditOnce(std::string_view transactionId, std::string_view key,
                                  int amount) = 0;

  // False while what the player earns is not being kept beyond this session: the profile could
  // not be opened for writing, or its writes are failing (a full disk). The game tells the player.
  virtual bool KeepsProgress() { return true; }
};

}  // namespace sv
