#pragma once
// A first look at the command line, before the option parser: values are
// paired with their options in the order given, so that every mistake can be
// reported in the user's own order and words.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pexolar {

// What kind of option a name ("--output", "-o") is.
enum class TOptionKind { Unknown, Flag, WithValue };

// One option as given, with its value where it takes one.
struct TScannedOption {
  std::string name;                  // as typed, without "=value"
  std::optional<std::string> value;  // empty optional for a flag
};

// The options in the order given, and the mistakes found, one line each.
struct TScannedArgs {
  std::vector<TScannedOption> options;
  std::vector<std::string> problems;
  std::vector<std::string> namesSeen;  // every known option named, with or without a good value
};

// Pairs each option with its value: "--name=VALUE", "--name VALUE" and, for
// short options, "-nVALUE". A value may begin with "-" (as "-50" does) unless
// it is itself a known option or begins with "--": then the option before it
// is missing its value. Unknown options and stray arguments are problems;
// the nearest known name is suggested where one is close. args[0] is the
// program's name.
TScannedArgs ScanArguments(const std::vector<std::string>& args,
                           const std::function<TOptionKind(const std::string&)>& kindOf,
                           const std::vector<std::string>& knownNames);

// The known name closest to a mistyped one, or nothing when none is close.
std::optional<std::string> NearestName(const std::string& typed, const std::vector<std::string>& knownNames);

}  // namespace pexolar
