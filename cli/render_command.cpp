#include "cli/render_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <exception>
#include <future>
#include <ostream>

#include "app/draw_params.h"
#include "app/errors.h"
#include "export/save_image.h"
#include "render/canvas.h"
#include "render/fast_pass.h"

namespace pexolar {

namespace {

// Index of the parameter whose option is exactly arg ("--name"), or -1.
int ParamOptionIndex(const std::string& arg) {
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    if (arg == std::string("--") + kDrawParamFields[i].optionName) return static_cast<int>(i);
  }
  return -1;
}

// Prepares the arguments for the option parser: "--name VALUE" becomes
// "--name=VALUE", so that a value may begin with "-" (like "-$2D") and still
// reach the number conversion; an empty value (which the parser cannot carry)
// is taken out and noted in emptyTexts instead.
std::vector<std::string> PrepareArgs(const std::vector<std::string>& args, std::vector<int>& emptyTexts) {
  std::vector<std::string> prepared;
  for (size_t i = 1; i < args.size(); ++i) {
    std::string arg = args[i];
    if (const int param = ParamOptionIndex(arg); param >= 0 && i + 1 < args.size()) {
      arg += "=" + args[++i];
    }
    const size_t eq = arg.find('=');
    if (eq != std::string::npos && eq + 1 == arg.size()) {
      if (const int param = ParamOptionIndex(arg.substr(0, eq)); param >= 0) {
        emptyTexts.push_back(param);
        continue;
      }
    }
    prepared.push_back(arg);
  }
  return prepared;
}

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

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRenderTerminal& terminal) {
  CLI::App app{
      "Draws the retina picture of straight lines on a plane and saves it as a 24-bit BMP.\n"
      "Each parameter takes a whole number: decimal with an optional sign, or hexadecimal\n"
      "after $, x or 0x (e.g. --elevation-deg=' $2D' is 45).",
      args.empty() ? "pexolar-render" : args[0]};
  app.get_formatter()->column_width(34);

  std::array<std::string, kDrawParamCount> texts;
  for (size_t i = 0; i < kDrawParamFields.size(); ++i) {
    const TDrawParamField& field = kDrawParamFields[i];
    texts[i] = field.defaultText;
    std::string description = field.meaning;
    description.append(" (default ").append(field.defaultText).append(")");
    app.add_option(std::string("--") + field.optionName, texts[i], description)->type_name("N");
  }
  std::string outputFile;
  app.add_option("-o,--output", outputFile, "BMP file to write (replaced atomically)")->required()->type_name("FILE");

  std::vector<int> emptyTexts;
  const std::vector<std::string> prepared = PrepareArgs(args, emptyTexts);
  std::vector<std::string> reversed(prepared.rbegin(), prepared.rend());  // the parser takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    err << app.get_name() << ": " << e.what() << "\n"
        << "usage: " << app.get_name() << " [OPTIONS] -o FILE   (--help lists the options)\n";
    return kExitUsage;
  }
  for (int param : emptyTexts) texts[static_cast<size_t>(param)].clear();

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
    SaveImage(canvas, outputFile);
  } catch (const EPexolarError& e) {
    err << ErrorBoxText(e.what()) << "\n";
    return kExitPassFailed;
  } catch (const EPassCancelled&) {
    err << "interrupted; nothing written\n";
    return kExitInterrupted;
  }
  return kExitOk;
}

}  // namespace pexolar
