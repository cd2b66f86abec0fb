#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "apps/balance_report/session_history.h"

namespace sv::balance {

// The damage per second one level's fire pattern deals when every bullet hits.
struct LevelDps {
  int level = 0;
  int bullet = 0;   // 1-based bullet kind
  int bullets = 0;  // abreast per shot
  double shotsPerSecond = 0;
  double damagePerSecond = 0;
};

struct ReportInput {
  std::vector<PlayerSession> players;
  std::vector<std::string> warnings;  // lines skipped, files unread
  std::vector<LevelDps> dps;          // empty when the weapons could not be read
  std::string dpsNote;                // why, then
  // Key figures of an earlier report, shown beside this one's.
  std::map<std::string, double> before;
  // How the sessions were played (the command that regenerates them), for the report's head.
  std::string about;
};

// One figure of the report that a later report can be compared with.
struct KeyFigure {
  std::string key;
  std::string label;
  std::optional<double> value;  // none when the session never got there
};

struct Report {
  std::string markdown;
  // Chart file name to its SVG document.
  std::map<std::string, std::string> charts;
  std::vector<KeyFigure> keyFigures;
};

// The headings of the report's sections, in order.
extern const std::vector<std::string> kSectionHeadings;

Report BuildReport(const ReportInput& input);
// The key figures as a JSON object, for a later report's --before.
std::string KeyFiguresJson(const std::vector<KeyFigure>& figures);
// Reads what KeyFiguresJson wrote; a figure that is not a finite number is left out.
std::map<std::string, double> ParseKeyFigures(const std::string& text, std::string& error);

}  // namespace sv::balance
