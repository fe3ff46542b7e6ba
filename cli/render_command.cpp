#include "cli/render_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <ostream>

#include "app/draw_params.h"
#include "app/errors.h"
#include "cli/argument_scan.h"
#include "cli/terminal_text.h"
#include "export/bmp_file.h"
#include "export/write_target.h"
#include "render/canvas.h"
#include "render/fast_pass.h"

namespace pexolar {

namespace {

constexpr const char* kStandardOutput = "-";

constexpr const char* kHelpFooter =
    "\nExit status:\n"
    "  0    the picture was written\n"
    "  1    the pass or the writing failed; the message says why\n"
    "  2    the command line was wrong; nothing was drawn\n"
    "  130  stopped by Ctrl-C or a signal; nothing was written\n"
    "\nExamples:\n"
    "  pexolar-render --elevation-deg 30 --slant1-number 2 --slant1-slope-den 2 -o elevation-30.bmp\n"
    "  pexolar-render --plane-distance -50 -o - > behind.bmp\n";

// Runs the pass on a worker while this thread watches for an interrupt and
// keeps the progress line up to date.
void DrawWatched(TCanvas& canvas, const TReadDrawParams& read, std::ostream& err, const TRenderTerminal& terminal) {
  TPassControl control;
  std::future<void> pass = std::async(std::launch::async, [&] { RunFastDrawingPass(canvas, read, &control); });
  int shown = -1;
  while (pass.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    if (terminal.interrupted && *terminal.interrupted) control.cancelRequested = true;
    const int percent = static_cast<int>(control.fractionDone * 100);
    if (terminal.showProgress && percent != shown) {
      err << "\rdrawing " << percent << "%" << std::flush;
      shown = percent;
    }
  }
  if (shown >= 0) err << "\r             \r" << std::flush;
  pass.get();  // rethrows the pass's error
}

TOptionKind KindOf(const CLI::App& app, const std::string& name) {
  const CLI::Option* option = app.get_option_no_throw(name);
  if (!option) return TOptionKind::Unknown;
  return option->get_expected_min() == 0 ? TOptionKind::Flag : TOptionKind::WithValue;
}

std::vector<std::string> LongNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
  }
  return names;
}

bool IsOutputOption(const std::string& name) { return name == "-o" || name == "--output"; }

// The usage problems of the output name.
void CheckOutputName(const TScannedArgs& scanned, std::vector<std::string>& problems) {
  const TScannedOption* output = nullptr;
  for (const TScannedOption& option : scanned.options) {
    if (IsOutputOption(option.name)) output = &option;
  }
  if (!output) {
    for (const std::string& name : scanned.namesSeen) {
      if (IsOutputOption(name)) return;  // already reported as missing its value
    }
    problems.push_back("--output is required: name a file, or - for standard output");
  } else if (output->value->empty()) {
    problems.push_back(output->name + " needs a file name");
  } else if ((*output->value)[0] == '-' && *output->value != kStandardOutput) {
    problems.push_back(output->name + ": '" + *output->value +
                       "' looks like an option, not a file name (write ./" + *output->value + " to mean a file)");
  }
}

void PrintUsageProblems(const std::string& program, const std::vector<std::string>& problems, std::ostream& err) {
  for (const std::string& problem : problems) err << program << ": " << EscapeControls(problem) << "\n";
  err << "usage: " << program << " [OPTIONS] -o FILE   (--help lists the options)\n";
}

void PrintError(const EPexolarError& e, std::ostream& err) {
  err << EscapeControls(ErrorBoxText(e.what())) << "\n";
  if (!e.SystemReason().empty()) err << EscapeControls(e.SystemReason()) << "\n";
}

// Writes the finished file: standard output for "-", else the named target.
void WriteOutput(const std::string& outputFile, const std::vector<uint8_t>& bytes, std::ostream& out,
                 const TRenderTerminal& terminal) {
  if (outputFile != kStandardOutput) return WriteTarget(outputFile, bytes);
  if (terminal.outputFd >= 0) return WriteToDescriptor(terminal.outputFd, bytes);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!out) throw EWriteError("standard output refused the picture");
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRenderTerminal& terminal) {
  const std::string program = args.empty() ? "pexolar-render" : args[0];
  CLI::App app{
      "Draws the retina picture of straight lines on a plane and saves it as a 24-bit BMP.\n"
      "Each parameter takes a whole number: decimal with an optional sign, or hexadecimal\n"
      "after $, x or 0x (e.g. --elevation-deg=' $2D' is 45).",
      program};
  app.get_formatter()->column_width(34);
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.footer(kHelpFooter);
  app.set_version_flag("--version", std::string("pexolar-render ") + PEXOLAR_VERSION, "Print the version and exit");

  std::array<std::string, kDrawParamCount> texts;
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    const TDrawParamField& field = kDrawParamFields[i];
    texts[i] = field.defaultText;
    std::string description = field.meaning;
    description.append(" (default ").append(field.defaultText).append(")");
    app.add_option(std::string("--") + field.optionName, texts[i], description)->type_name("N");
  }
  std::string outputFile;
  app.add_option("-o,--output", outputFile, "File to write, replaced only by a complete picture; - for standard output")
      ->type_name("FILE");

  const TScannedArgs scanned =
      ScanArguments(args, [&](const std::string& name) { return KindOf(app, name); }, LongNames(app));
  std::vector<std::string> problems = scanned.problems;
  bool asksForHelpOrVersion = false;
  for (const TScannedOption& option : scanned.options) {
    asksForHelpOrVersion |= option.name == "-h" || option.name == "--help" || option.name == "--version";
  }
  if (!asksForHelpOrVersion) CheckOutputName(scanned, problems);
  if (!problems.empty()) {
    PrintUsageProblems(program, problems, err);
    return kExitUsage;
  }

  // The parser is given "--name=VALUE", so that a value may begin with "-"
  // (like "-$2D"); an empty value, which it cannot carry, is set afterwards.
  std::vector<std::string> prepared;
  std::vector<std::pair<CLI::Option*, std::string>> emptyValues;
  for (const TScannedOption& option : scanned.options) {
    CLI::Option* parsed = app.get_option(option.name);
    const std::string longName = parsed->get_lnames().empty() ? option.name : "--" + parsed->get_lnames().front();
    if (!option.value) {
      prepared.push_back(longName);
    } else if (option.value->empty()) {
      emptyValues.emplace_back(parsed, "");
    } else {
      prepared.push_back(longName + "=" + *option.value);
    }
  }
  std::reverse(prepared.begin(), prepared.end());  // the parser takes its arguments last first
  try {
    app.parse(prepared);
  } catch (const CLI::CallForHelp&) {
    out << app.help() << std::flush;
    return out ? kExitOk : kExitFailed;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n" << std::flush;
    return out ? kExitOk : kExitFailed;
  } catch (const CLI::ParseError& e) {
    PrintUsageProblems(program, {e.what()}, err);
    return kExitUsage;
  }
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    for (const auto& [option, value] : emptyValues) {
      if (option->check_lname(kDrawParamFields[i].optionName)) texts[i] = value;
    }
  }
  if (outputFile == kStandardOutput && terminal.outputIsTerminal) {
    PrintUsageProblems(program, {"standard output is a terminal: redirect it, or name a file with -o"}, err);
    return kExitUsage;
  }

  try {
    TCanvas canvas;
    DrawWatched(
        canvas,
        [&] {
          return ConvertDrawParams([&](const TDrawParamField& field) {
            return texts[static_cast<size_t>(&field - kDrawParamFields.data())];
          });
        },
        err, terminal);
    if (terminal.interrupted && *terminal.interrupted) throw EPassCancelled();
    WriteOutput(outputFile, EncodeBmp(canvas), out, terminal);
  } catch (const EPexolarError& e) {
    PrintError(e, err);
    return kExitFailed;
  } catch (const EPassCancelled&) {
    err << "interrupted; nothing written\n";
    return kExitInterrupted;
  }
  return kExitOk;
}

}  // namespace pexolar
