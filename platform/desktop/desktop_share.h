#pragma once
#include <functional>
#include <string>

#include "engine/services/share_service.h"

namespace sv {

// The share sheet on the desktop: the picture stays where the game wrote it (the cache folder),
// the text goes on the clipboard when a video subsystem is up, and the player is told both in
// an in-game confirmation. Reports back at once: "Shared" with the clipboard as the chosen
// target, or "NotShared" when the text could not be placed anywhere.
class DesktopShare : public ShareService {
 public:
  // Shows the confirmation text to the player (the game's interface installs one; without it
  // the confirmation goes to the log).
  using Presenter = std::function<void(const std::string& confirmation)>;

  void Share(const SharePayload& payload, Done done) override;
  void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

  // The confirmation the player is shown for a share.
  static std::string ConfirmationText(const SharePayload& payload, bool textOnClipboard);

 private:
  Presenter presenter_;
};

}  // namespace sv
