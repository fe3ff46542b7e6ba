/*
 * Pairs command-line words with their options before the real parser runs, so each mistake is
 * reported in the order typed. ScanArguments walks the words once and asks kindOf whether each
 * name is a flag, takes a value, or is unknown. Unknown names go through UnknownOption, which asks
 * NearestName for a suggestion. NearestName ranks knownNames by EditDistance.
 */
#include "cli/argument_scan.h"

#include <algorithm>

namespace pexolar {

namespace {

// Levenshtein distance kept in one row: diagonal holds the previous row's value at j-1 before it
// is overwritten. For example, "--sise" against "--size" gives 1.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool BeginsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

std::string UnknownOption(const std::string& name, const std::vector<std::string>& knownNames) {
  std::string line = "unknown option '" + name + "'";
  if (const std::optional<std::string> near = NearestName(name, knownNames)) line += "; did you mean '" + *near + "'?";
  return line;
}

}  // namespace

std::optional<std::string> NearestName(const std::string& typed, const std::vector<std::string>& knownNames) {
  std::optional<std::string> best;
  size_t bestDistance = 0;
  for (const std::string& name : knownNames) {
    const size_t d = EditDistance(typed, name);
    // Strict < keeps the first of equally near names, so knownNames' order breaks ties.
    if (!best || d < bestDistance) {
      best = name;
      bestDistance = d;
    }
  }
  // Close means a slip of a few keys, not a different word.
  if (!best || bestDistance == 0 || bestDistance > std::max<size_t>(2, typed.size() / 4)) return std::nullopt;
  return best;
}

TScannedArgs ScanArguments(const std::vector<std::string>& args,
                           const std::function<TOptionKind(const std::string&)>& kindOf,
                           const std::vector<std::string>& knownNames) {
  TScannedArgs scanned;
  auto looksLikeOption = [&](const std::string& s) {
    return BeginsWith(s, "--") || (s.size() > 1 && s[0] == '-' && kindOf(s) != TOptionKind::Unknown);
  };
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" or any word not starting with '-' is a stray argument.
    if (arg.size() < 2 || arg[0] != '-') {
      scanned.problems.push_back("unexpected argument '" + arg + "'");
      continue;
    }
    std::string name = arg;
    std::optional<std::string> attached;
    // Splits at the first '=', so "--caption=a=b" gives the value "a=b".
    if (const size_t eq = arg.find('='); BeginsWith(arg, "--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      attached = arg.substr(eq + 1);
    } else if (!BeginsWith(arg, "--") && arg.size() > 2 && kindOf(arg.substr(0, 2)) == TOptionKind::WithValue) {
      name = arg.substr(0, 2);
      attached = arg.substr(2);
    }
    const TOptionKind kind = kindOf(name);
    if (kind == TOptionKind::Unknown) {
      scanned.problems.push_back(UnknownOption(name, knownNames));
      // A value typed after the unknown option belongs to it, not to the list of mistakes.
      if (!attached && i + 1 < args.size() && !looksLikeOption(args[i + 1])) ++i;
      continue;
    }
    // Recorded before the value is checked, so an option missing its value still counts as named.
    scanned.namesSeen.push_back(name);
    if (kind == TOptionKind::Flag) {
      if (attached) scanned.problems.push_back(name + " takes no value");
      else scanned.options.push_back({name, std::nullopt});
      continue;
    }
    if (!attached) {
      // "-50" is taken as a value, because looksLikeOption accepts only "--" words and known short
      // options.
      if (i + 1 >= args.size() || looksLikeOption(args[i + 1])) {
        scanned.problems.push_back(name + " needs a value");
        continue;
      }
      attached = args[++i];
    }
    scanned.options.push_back({name, std::move(attached)});
  }
  return scanned;
}

}  // namespace pexolar
