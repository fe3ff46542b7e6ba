#include "cli/render_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <ostream>

#include "app/draw_params.h"
#include "app/errors.h"
#include "export/save_image.h"
#include "render/canvas.h"
#include "render/drawing_pass.h"

namespace pexolar {

namespace {

bool IsParamOption(const std::string& arg) {
  for (const TDrawParamField& field : kDrawParamFields) {
    if (arg == std::string("--") + field.optionName) return true;
  }
  return false;
}

// "--name VALUE" becomes "--name=VALUE" for the parameter options, so that a
// value may begin with "-" (like "-$2D") and still reach the conversion.
std::vector<std::string> JoinParamValues(const std::vector<std::string>& args) {
  std::vector<std::string> joined;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0 && i + 1 < args.size() && IsParamOption(args[i])) {
      joined.push_back(args[i] + "=" + args[i + 1]);
      ++i;
    } else {
      joined.push_back(args[i]);
    }
  }
  return joined;
}

}  // namespace

int RunRenderCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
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
    app.add_option(std::string("--") + field.optionName, texts[i], field.meaning)
        ->type_name("N")
        ->capture_default_str();
  }
  std::string outputFile;
  app.add_option("-o,--output", outputFile, "BMP file to write (replaced atomically)")->required()->type_name("FILE");

  std::vector<std::string> joined = JoinParamValues(args);
  std::vector<std::string> reversed(joined.rbegin(), joined.rend() - (joined.empty() ? 0 : 1));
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

  try {
    TCanvas canvas;
    RunDrawingPass(canvas, [&] {
      return ConvertDrawParams([&](const TDrawParamField& field) {
        return texts[static_cast<size_t>(&field - kDrawParamFields.data())];
      });
    });
    SaveImage(canvas, outputFile);
  } catch (const EPexolarError& e) {
    err << ErrorBoxText(e.what()) << "\n";
    return kExitPassFailed;
  }
  return kExitOk;
}

}  // namespace pexolar
