/*
 * Turns the program's argument words into a filled ProgramOptions or one error message, and holds
 * the help text. The parser walks the words once from left to right, and the number helpers accept
 * a value only if the whole word is well formed. Rules between options are checked after the walk,
 * so the order of the words does not matter to them. Nothing here opens a file or prints.
 */
#include "apps/starvane/command_line.h"

#include <charconv>
#include <utility>

namespace sv {
namespace {

// Accepts plain decimal digits only: from_chars takes no leading space or sign for an unsigned
// type, and reports a number too big for 64 bits as an error.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The end check refuses trailing text: "12a" parses as 12 but stops before the "a". In that case
  // out has already been written, so callers use it only on true.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  uint64_t pw = 0, ph = 0;
  // For "1280x720" x is 4, giving "1280" and "720". "1280x" leaves an empty height and "1x2x3"
  // leaves "2x3"; both fail.
  if (!ParseUnsigned(text.substr(0, x), pw) || !ParseUnsigned(text.substr(x + 1), ph)) return false;
  // The range is checked while the values are still 64-bit, so the casts to int below cannot
  // overflow. w and h stay untouched on failure.
  if (pw < 160 || ph < 90 || pw > 16384 || ph > 16384) return false;
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

}  // namespace

// Kept by hand beside the parser: an option added to ParseCommandLine needs its line here, and the
// defaults named must match ProgramOptions.
std::string UsageText() {
  return "usage: starvane [options]\n"
         "  --window WxH          window size (default: as the window was left, or 1280x720)\n"
         "  --fullscreen          start in full screen (F11 or Alt+Enter toggles)\n"
         "  --profile PATH        the player profile file\n"
         "  --data DIR            the game data folder\n"
         "  --cache DIR|off       where drawn art and synthesised sound are kept\n"
         "  --seed N              seed of the game's random source\n"
         "  --headless            run without a window or sound device\n"
         "  --frames N            stop after N frames, however many runs are left\n"
         "  --autoplay            let the bot fly, headless or in a window\n"
         "  --runs K              with --autoplay, play K runs of at most ten minutes each\n"
         "  --scene NAME          open NAME first: game (the default) or CustomiseShip (the shop)\n"
         "  --date YYYY-MM-DD     play as if today were this date\n"
         "  --screenshot PATH     write the last frame as PNG\n"
         "  --audio-capture PATH  record what the game plays as WAV\n"
         "  --record FILE         write a replay of the session: every input and a digest a "
         "second\n"
         "  --replay FILE         play a replay back headless (--window WxH to watch it) on a\n"
         "                        scratch profile; exits 1 at the first frame that differs\n"
         "  --log-level LEVEL     debug, info, warning, error or off\n"
         "  --help, --version\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  ProgramOptions& o = result.options;
  // Returns a copy of the result, in which options read before the error remain set; callers must
  // look at error first.
  auto fail = [&](const std::string& message) {
    result.error = message;
    return result;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves i past it, so the loop does not read it
    // as an option. False means the line ended first.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    uint64_t n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--window") {
      if (!value(v) || !ParseSize(v, o.windowWidth, o.windowHeight))
        return fail("--window expects WIDTHxHEIGHT, for example 1280x720");
      o.windowGiven = true;
    } else if (a == "--profile") {
      // An empty path is refused because an empty field means the option was not given.
      if (!value(o.profilePath) || o.profilePath.empty())
        return fail("--profile expects a file path");
    } else if (a == "--data") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data expects a folder");
    } else if (a == "--cache") {
      if (!value(o.cacheDir) || o.cacheDir.empty()) return fail("--cache expects a folder or off");
    } else if (a == "--seed") {
      // Zero is a valid seed, so seedGiven, not the value, tells GameApp::Init whether to draw a
      // random one.
      if (!value(v) || !ParseUnsigned(v, n)) return fail("--seed expects a whole number >= 0");
      o.seed = n;
      o.seedGiven = true;
    } else if (a == "--frames") {
      if (!value(v) || !ParseUnsigned(v, n)) return fail("--frames expects a whole number >= 0");
      o.frames = n;
    } else if (a == "--runs") {
      if (!value(v) || !ParseUnsigned(v, n) || n < 1 || n > 100000)
        return fail("--runs expects a whole number from 1 to 100000");
      o.runs = static_cast<int>(n);
    } else if (a == "--scene") {
      // Only emptiness is checked here; GameApp::Init refuses a name no scene is registered under.
      if (!value(o.scene) || o.scene.empty()) return fail("--scene expects a scene name");
    } else if (a == "--date") {
      if (!value(v) || !(o.date = ParseIsoDate(v)))
        return fail("--date expects a calendar date as YYYY-MM-DD, for example 2026-12-24");
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath) || o.screenshotPath.empty())
        return fail("--screenshot expects a PNG path");
    } else if (a == "--audio-capture") {
      if (!value(o.audioCapturePath) || o.audioCapturePath.empty())
        return fail("--audio-capture expects a WAV path");
    } else if (a == "--record") {
      if (!value(o.recordPath) || o.recordPath.empty()) return fail("--record expects a file path");
    } else if (a == "--replay") {
      if (!value(o.replayPath) || o.replayPath.empty())
        return fail("--replay expects a replay file");
    } else if (a == "--log-level") {
      if (!value(v) || !Log::ParseLevel(v, o.logLevel))
        return fail("--log-level expects debug, info, warning, error or off");
    } else {
      // Options are compared as whole words, so "--seed=5" and stray words end here too.
      return fail("unknown option \"" + a + "\"");
    }
  }
  if (!o.replayPath.empty()) {
    // The replay says how the session started; nothing may say otherwise.
    for (const auto& [given, name] :
         {std::pair{o.autoplay, "--autoplay"}, std::pair{o.seedGiven, "--seed"},
          std::pair{o.date.has_value(), "--date"}, std::pair{!o.profilePath.empty(), "--profile"},
          std::pair{!o.recordPath.empty(), "--record"}, std::pair{!o.scene.empty(), "--scene"},
          std::pair{o.frames.has_value(), "--frames"}, std::pair{o.headless, "--headless"}}) {
      // The first conflict in list order is the one reported. This must run before headless is set
      // below, or each replay without a window would be refused for --headless.
      if (given)
        return fail(std::string("--replay plays the session as it was recorded; ") + name +
                    " cannot be given with it");
    }
    // Headless unless a window is asked for; the window's size is the replay's.
    o.headless = !o.windowGiven;
  }
  // The replay header records no scene, so even "--scene game" is refused.
  if (!o.recordPath.empty() && !o.scene.empty())
    return fail("--record starts from the game scene; --scene cannot be given with it");
  return result;
}

}  // namespace sv
