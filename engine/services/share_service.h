#pragma once
#include <functional>
#include <string>

namespace sv {

// What the player shares: a picture file, a subject and a text.
struct SharePayload {
  std::string filePath;  // attached as it is, no type given
  std::string subject;
  std::string text;
};

// How the share sheet ended: its result, and the app or target the player chose.
struct ShareResult {
  std::string result;
  std::string selectedApp;
};

// The system share sheet.
class ShareService {
 public:
  using Done = std::function<void(const ShareResult&)>;

  virtual ~ShareService() = default;
  // Opens the sheet; `done` runs on the main thread when it reports back.
  virtual void Share(const SharePayload& payload, Done done) = 0;

  // The sheet of this device, installed by the program at start-up (not owned); nullptr where
  // there is none.
  static void Install(ShareService* platform);
  static ShareService* Platform();

  // The app's folder for temporary files (a share's picture), set by the program; empty when
  // there is none.
  static void SetTemporaryCachePath(std::string folder);
  static const std::string& TemporaryCachePath();
};

}  // namespace sv
