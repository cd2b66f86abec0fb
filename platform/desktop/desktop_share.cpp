/*
 * Carries out a share by putting the text on the clipboard, then telling the player what became of
 * the text and the picture. The clipboard's outcome feeds both the confirmation and the result
 * handed to the caller, all before Share returns.
 */
#include "platform/desktop/desktop_share.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace sv {

namespace {
bool PlaceOnClipboard(const std::string& text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("share: the clipboard refused the text: ") + SDL_GetError());
    return false;
  }
  return true;
}
// "~/.cache/starvane/shared img.png" rather than the whole path under the home folder.
std::string HomeRelative(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') return path;
  // The added slash keeps sibling folders apart: with HOME at "/home/sv", the path
  // "/home/sv2/a.png" is left whole.
  std::string prefix = std::string(home) + "/";
  return path.starts_with(prefix) ? "~/" + path.substr(prefix.size()) : path;
}
}  // namespace

std::string DesktopShare::ConfirmationText(const SharePayload& payload, bool textOnClipboard) {
  std::error_code ec;
  // With the error code overload, a path that is missing or can't be examined gives false instead
  // of throwing.
  bool pictureSaved = std::filesystem::is_regular_file(payload.filePath, ec);
  std::string text = pictureSaved ? "Screenshot saved to " + HomeRelative(payload.filePath)
                                  : std::string("No screenshot could be saved");
  text += textOnClipboard ? "\nScore text copied to the clipboard" : "";
  return text;
}

void DesktopShare::Share(const SharePayload& payload, Done done) {
  bool onClipboard = PlaceOnClipboard(payload.text);
  std::string confirmation = ConfirmationText(payload, onClipboard);
  if (presenter_) {
    presenter_(confirmation);
  } else {
    Log::Info("share: " + confirmation);
  }
  ShareResult result;
  // Only the text decides the result; a missing picture changes the confirmation but still counts
  // as "Shared".
  result.result = onClipboard ? "Shared" : "NotShared";
  result.selectedApp = onClipboard ? "Clipboard" : "None";
  if (done) done(result);
}

}  // namespace sv
