// balance_report: reads the run lines of bot sessions (one file per player) and writes a
// Markdown report with SVG charts of the game's economy.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "apps/balance_report/balance_report.h"
#include "apps/balance_report/level_dps.h"
#include "game/content/content_dir.h"
#include "game/run/shooting_logic.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kUsage =
    "usage: balance_report --out DIR [--data DIR] [--before SUMMARY.json] [--about TEXT]\n"
    "                      SESSION.jsonl...\n"
    "  Each session file holds one bot player's run lines, as `starvane --headless --autoplay\n"
    "  --runs K` prints them. Writes DIR/report.md, its charts and DIR/summary.json.\n";

// Written beside and moved into place, so a report is never left half written.
bool WriteFile(const fs::path& path, const std::string& text) {
  // The suffix is appended to the full name, as in report.md.part, which keeps both files in one
  // directory so that the rename does not cross file systems.
  fs::path part = path;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing brings out write errors before the rename. A failed open is caught here too,
    // because the stream stays in its failed state. The enclosing block closes the file before it
    // is moved.
    if (!out.flush()) {
      std::fprintf(stderr, "balance_report: cannot write %s\n", part.c_str());
      return false;
    }
  }
  std::error_code ec;
  fs::rename(part, path, ec);
  if (ec) {
    std::fprintf(stderr, "balance_report: cannot write %s: %s\n", path.c_str(),
                 ec.message().c_str());
    return false;
  }
  return true;
}
}  // namespace

// Returns 2 for wrong usage, 1 when a file could not be written or no run was found, and 0
// otherwise.
int main(int argc, char** argv) {
  using namespace sv::balance;
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out;
  std::optional<fs::path> data;
  std::string before;
  std::vector<std::string> sessions;
  ReportInput input;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // An option given last has no value, so it falls through to the "--" branch and is reported
    // there.
    bool hasValue = i + 1 < args.size();
    if (a == "--out" && hasValue) {
      out = args[++i];
    } else if (a == "--data" && hasValue) {
      data = args[++i];
    } else if (a == "--before" && hasValue) {
      before = args[++i];
    } else if (a == "--about" && hasValue) {
      input.about = args[++i];
    } else if (a == "--help") {
      std::printf("%s", kUsage);
      return 0;
    } else if (a.starts_with("--")) {
      std::fprintf(stderr, "balance_report: unknown option or missing value: %s\n%s", a.c_str(),
                   kUsage);
      return 2;
    } else {
      sessions.push_back(a);
    }
  }
  if (out.empty() || sessions.empty()) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }

  size_t runs = 0;
  for (const std::string& path : sessions) {
    // The player is named after the file without its extension. A file that cannot be read still
    // adds a player with no runs, along with a warning.
    PlayerSession player{fs::path(path).stem().string(), ReadSession(path, input.warnings)};
    runs += player.runs.size();
    input.players.push_back(std::move(player));
  }
  for (const std::string& w : input.warnings)
    std::fprintf(stderr, "balance_report: %s\n", w.c_str());

  // The weapon data is optional. When loading it throws, the message becomes the note in the
  // damage section and the rest of the report is still built.
  try {
    sv::ContentDir dir = sv::ContentDir::Locate(data);
    input.dps = DpsByLevel(sv::LoadWeapons(dir), sv::ShootingLogic::fireDelay);
  } catch (const std::exception& e) {
    input.dpsNote = e.what();
    std::fprintf(stderr, "balance_report: no damage per level: %s\n", e.what());
  }

  if (!before.empty()) {
    std::ifstream in(before);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    // On failure the earlier figures stay empty, so the report simply comes out without its
    // comparison columns.
    if (in) input.before = ParseKeyFigures(text.str(), error);
    if (!in || !error.empty()) {
      std::fprintf(stderr, "balance_report: %s: %s, no comparison\n", before.c_str(),
                   in ? error.c_str() : "cannot be read");
    }
  }

  Report report = BuildReport(input);
  std::error_code ec;
  // A directory that cannot be created shows up as failed writes below.
  fs::create_directories(out, ec);
  bool ok = true;
  // WriteFile stands to the left of && so that the remaining files are still attempted after one
  // has failed.
  for (const auto& [file, svg] : report.charts) ok = WriteFile(fs::path(out) / file, svg) && ok;
  ok = WriteFile(fs::path(out) / "summary.json", KeyFiguresJson(report.keyFigures)) && ok;
  ok = WriteFile(fs::path(out) / "report.md", report.markdown) && ok;
  if (!ok) return 1;
  // Checked after writing, so a report without runs exists on disk although the exit code is 1.
  if (runs == 0) {
    std::fprintf(stderr, "balance_report: no run lines in %zu session files\n", sessions.size());
    return 1;
  }
  std::printf("balance_report: %zu players, %zu runs: %s\n", input.players.size(), runs,
              (fs::path(out) / "report.md").c_str());
  return 0;
}
