// font8 build: a font file from a real font, from a sheet, or from the font
// source files font2c made.
#include <cerrno>
#include <cstring>

#include "building/build_summary.h"
#include "building/font_builder.h"
#include "building/font_file_maker.h"
#include "cli/command_line.h"
#include "commands/commands.h"
#include "commands/output_writing.h"
#include "core/failure.h"
#include "core/files.h"
#include "inputs/character_reader.h"
#include "inputs/input_font_opener.h"
#include "inputs/input_kinds.h"
#include "sheet/sheet_reader.h"

namespace font8 {
namespace {

// The pages of a sheet as one: their characters together, read as each says.
SheetContents read_pages(System& system, const SheetBuildRequest& request) {
    SheetContents sheet;
    for (const std::string& page : request.sheets) {
        SheetContents read = read_sheet(system, page, request.guess);
        if (read.codes_without_labels)
            tell(system, std::string("font8: ")
                             .append(page)
                             .append(": ")
                             .append(*read.codes_without_labels)
                             .append("\n"));
        if (&page != &request.sheets.front() &&
            (read.metadata.layout != sheet.metadata.layout || read.metadata.first != sheet.metadata.first)) {
            throw Failure(page, "drawn with another --layout or --first than " + request.sheets.front() +
                                    ": pages of two sheets");
        }
        std::move(read.inputs.begin(), read.inputs.end(), std::back_inserter(sheet.inputs));
        sheet.metadata = std::move(read.metadata);
    }
    return sheet;
}

// A sheet read back onto a font file: the base (which may be the output
// itself, replaced only once the new one is complete), or a whole font.
int build_from_sheet(System& system, const SheetBuildRequest& request) {
    refuse_output_among_inputs(system, request.output, request.sheets);
    const SheetContents sheet = read_pages(system, request);
    std::optional<std::string> base;
    if (request.base) {
        base = system.read_whole_file(*request.base);
        refuse_other_format(*request.base, *base);
    }
    write_bytes(system, request.output, font_of_sheet(sheet, std::move(base), request.sheets.front()));
    return EXIT_DONE;
}

// Font source files, or their folder, back into the font file font2c made them of.
int build_from_font_sources(System& system, const FontSourcesBuildRequest& request) {
    refuse_output_among_inputs(system, request.output, request.inputs);
    const std::vector<std::string> paths = font_source_files(system, request.inputs);
    refuse_output_among_inputs(system, request.output, paths);
    system.write_output(request.output, [&](std::FILE* file) {
        return write_font_of_sources(system, paths, [&](std::string_view bytes) {
            return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        });
    });
    return EXIT_DONE;
}

// What the summary tells of the order the font got.
BuildReport report_of(InputFont& font, const BuildRequest& request, const BuildPlan& plan) {
    const NativeOrder native = font.native_order();
    const bool code_order = plan.order.kind == CharacterOrder::Kind::code_order;
    return {
        .summary = {},
        .sparse_native = plan.order.kind == CharacterOrder::Kind::native && native.by_code,
        .default_order = request.order.kind == CharacterOrder::Kind::automatic &&
                         plan.order.kind == CharacterOrder::Kind::unicode,
        .jis_encoded = font.encoding() == FontEncoding::jis_x0208,
        .glyphs_without_code = native.glyphs_without_code,
        .code_order = code_order ? std::optional<CodeOrder>(plan.order.code_order) : std::nullopt,
        .input = request.input,
        .remarks = font.remarks(),
    };
}

int build_from_font(System& system, const BuildRequest& request) {
    if (request.count) {
        const auto font = open_input_font(system, request.input, request.choice);
        return print(system, count_text(*request.count, plan_build(*font, request.order, request.input)));
    }
    refuse_output_among_inputs(system, request.output, {request.input});
    const auto font = open_input_font(system, request.input, request.choice);
    const BuildPlan plan = plan_build(*font, request.order, request.output);
    BuildReport built = report_of(*font, request, plan);
    system.write_output(request.output, [&](std::FILE* file) {
        const auto summary =
            build_font(*font, plan, request.layout, [&](const std::array<std::uint8_t, 8>& bytes) {
                return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            });
        if (!summary || std::fflush(file) != 0) return false;
        built.summary = *summary;
        // Told once the bytes are out but before the file takes its name, so
        // that a summary that cannot be written leaves no file, as any other
        // failure does.
        tell(system, summary_text(request.output, built));
        return true;
    });
    return EXIT_DONE;
}

}  // namespace

int run_build(System& system, int argc, char** argv) {
    const Arguments arguments = build_arguments(argc, argv);
    const std::vector<std::string>& inputs = arguments.positional;
    const bool all_sheets = std::all_of(inputs.begin(), inputs.end(), [&](const std::string& path) {
        return kind_of_input(system, path) == InputKind::sheet;
    });
    if (all_sheets) return build_from_sheet(system, sheet_build_request(arguments));
    const bool all_font_sources = std::all_of(inputs.begin(), inputs.end(), [&](const std::string& path) {
        return kind_of_input(system, path) == InputKind::font_sources;
    });
    if (all_font_sources) return build_from_font_sources(system, font_sources_build_request(arguments));
    return build_from_font(system, font_build_request(arguments));
}

}  // namespace font8
