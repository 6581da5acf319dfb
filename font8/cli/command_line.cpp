/*
 * Turns the words of a command line into the request structs that the commands work from.
 * split_arguments sorts the words into names and options, guided by the command's forms in the
 * table; the request functions then check which of them may stand together and parse the option
 * values. The parsers of numbers, orders and rows return no value for bad text, and a UsageError
 * worded for the user comes of that further up. For build, sheet and show, splitting and request
 * are separate calls: the request functions expect Arguments that the command's own splitting
 * function has already checked.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>
#include <iterator>

#include "cli/command_table.h"
#include "inputs/cell_placement.h"

namespace font8 {
namespace {

constexpr char32_t LAST_CODE_POINT = 0x10FFFF;
constexpr std::string_view JIS0208_ORDER = "jis0208";
constexpr std::string_view NATIVE_ORDER = "native";

// Texts joined into one string. Built by appending rather than with
// operator+, whose inlined copies GCC 12 misreads as overlapping (-Wrestrict).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

// A range "FIRST-LAST" of codes up to `most`; `mistake` says what is wrong
// when the text is not one.
struct CodeRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    // Empty when the range was read. It is the only sign of failure, since 0 to 0 is also a valid
    // range.
    std::string mistake;
};

std::string not_a_number(std::string_view text) {
    return joined({"\"", text, "\" is not a number: decimal, or hexadecimal after 0x"});
}

// Splits at the first dash and reads both sides with parse_number, so "0x20-0x7E" gives 32 and
// 126, while "1-2-3" fails because "2-3" is not a number. Both ends belong to the range. `most`
// must fit 32 bits, as the result is stored in that width.
CodeRange parse_code_range(std::string_view text, std::uint64_t most, std::string_view what_most_is) {
    const std::size_t dash = text.find('-');
    if (dash == std::string_view::npos) return {0, 0, "not a range FIRST-LAST"};
    const std::string_view first_text = text.substr(0, dash);
    const std::string_view last_text = text.substr(dash + 1);
    const auto first = parse_number(first_text);
    const auto last = parse_number(last_text);
    if (!first) return {0, 0, not_a_number(first_text)};
    if (!last) return {0, 0, not_a_number(last_text)};
    // Only the last code is compared with `most`: the next check makes the first no larger than
    // the last, so both are within the limit when they are narrowed to 32 bits.
    if (*last > most) return {0, 0, joined({last_text, " is beyond ", what_most_is})};
    if (*first > *last) {
        return {0, 0, joined({"a reversed range: ", first_text, " comes after ", last_text})};
    }
    return {static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last), ""};
}

// The orders that take a range of codes.
struct RangeOrder {
    std::string_view prefix;
    CharacterOrder::Kind kind;
    std::uint64_t most;
    std::string_view what_most_is;
};
// order_mistake names the two entries by index, so an entry added here also needs a place in its
// message.
constexpr std::array<RangeOrder, 2> RANGE_ORDERS = {
    RangeOrder{"unicode:", CharacterOrder::Kind::unicode, LAST_CODE_POINT, "0x10FFFF, the last code point"},
    RangeOrder{"encoding:", CharacterOrder::Kind::encoding, UINT32_MAX, "0xFFFFFFFF"}};

// Looks at the prefix only: "unicode:" with nothing after it still finds its entry, and the range
// parser then says what is missing. Null means that the text is no order by range at all.
const RangeOrder* range_order_of(std::string_view text) {
    for (const RangeOrder& order : RANGE_ORDERS) {
        if (text.starts_with(order.prefix)) return &order;
    }
    return nullptr;
}

// The text must begin with the order's prefix, as range_order_of has found; the prefix is cut off
// by its length without another look.
CodeRange range_of(std::string_view text, const RangeOrder& order) {
    return parse_code_range(text.substr(order.prefix.size()), order.most, order.what_most_is);
}

// Names joined as a sentence says them: "a, b or c".
std::string listed(const std::vector<std::string>& names, std::string_view last_separator) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last separator wins when two names are left, so two names give "a or b" and a single
        // name gets no separator.
        if (i > 0) text += i + 1 == names.size() ? last_separator : ", ";
        text += names[i];
    }
    return text;
}

// Names are compared whole, so a shortened option is not recognised.
bool form_takes(const CommandForm& form, std::string_view name) {
    return std::any_of(form.options.begin(), form.options.end(),
                       [&](const Option& option) { return option.name == name; });
}

// True when at least one form has the option. That is enough for splitting the words, when the
// form is not yet settled; refuse_options_but narrows it down later.
bool command_takes(const Command& command, std::string_view name) {
    return std::any_of(command.forms.begin(), command.forms.end(),
                       [&](const CommandForm& form) { return form_takes(form, name); });
}

// The command of the table that the code of a command asks for by name.
const Command& command_of_table(std::string_view name) {
    const Command* command = command_named(name);
    // A logic_error, not a UsageError: the name comes from this program's code, so a miss means
    // that code and table disagree, not that the user typed something wrong.
    if (command == nullptr)
        throw std::logic_error(std::string(name).append(" is not in the table of commands"));
    return *command;
}

// Every option takes a value; "-" is a name (standard output or input), and
// after "--" every word is one, so that a file named "-x" can be given. The
// options known are those of the command's forms in the table.
Arguments split_arguments(int argc, char** argv, const Command& command) {
    Arguments arguments;
    bool options_end = false;
    // Starts at 2 because argv[0] is the program and argv[1] the command.
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.empty()) throw UsageError("an empty word is no file name");
        // The size test lets a lone "-" through as a name. Once "--" has been seen, every word
        // comes here, a second "--" included.
        if (options_end || word.size() < 2 || word[0] != '-') {
            // Remembered as well as kept as a name, so that wrong_words can explain why an option
            // seems to be missing.
            if (options_end && command_takes(command, word)) arguments.options_taken_as_names.push_back(word);
            arguments.positional.push_back(word);
            continue;
        }
        if (word == "--") {
            options_end = true;
            continue;
        }
        if (!command_takes(command, word)) throw UsageError("unknown option " + word);
        // Must come before the next word is read, as the option may be the last one.
        if (i + 1 == argc) throw UsageError(word + " needs a value");
        if (word == "-o" && *argv[i + 1] == '\0') throw UsageError("-o needs a file name, not an empty word");
        // The word after an option is its value whatever it looks like, so a value may begin with
        // a dash. The increment skips it in the loop. emplace leaves an existing entry alone and
        // reports false, which is how a repeated option is noticed.
        if (!arguments.options.emplace(word, argv[++i]).second) throw UsageError(word + " given twice");
    }
    return arguments;
}

// A command line that lacks words or has too many: when an option came
// after "--", that is the likely cause, and it is said.
UsageError wrong_words(const Arguments& arguments, const std::string& what) {
    if (arguments.options_taken_as_names.empty()) return UsageError(what);
    return UsageError(joined({what, "; ", arguments.options_taken_as_names.front(),
                              " comes after --, and words after -- are names, not options"}));
}

// Both limits are allowed values. Callers narrow the result to the type of their field, so `most`
// has to fit that type. Text that is no number and a number out of range get the same message.
std::uint64_t parse_count(const std::string& option, const std::string& text, std::uint64_t least,
                          std::uint64_t most) {
    const auto value = parse_number(text);
    if (!value || *value < least || *value > most) {
        throw UsageError(option + " takes a number from " + std::to_string(least) + " to " +
                         std::to_string(most));
    }
    return *value;
}

PixelLayout layout_of(const std::string& text) {
    const auto layout = parse_layout(text);
    if (!layout) throw UsageError("--layout is " + listed(words_of(ValueKind::layout), " or "));
    return *layout;
}

// Refuses an option given that the form of a command does not take.
void refuse_options_but(const Arguments& arguments, const CommandForm& form) {
    // The options are in a map, so of several wrong ones the first by name is reported, not the
    // first typed.
    for (const auto& [name, value] : arguments.options) {
        if (!form_takes(form, name))
            throw UsageError(std::string(name).append(" is not an option of ").append(form.name));
    }
}

// How the codes of characters in `order` are named: as JIS row and cell, in
// two hexadecimal digits for the orders of single bytes, or in four.
CodeNames code_names_of(const CharacterOrder& order, const Arguments& arguments) {
    if (order.kind == CharacterOrder::Kind::jis0208) {
        // Refused here so that each command that names codes by an order has the same rule.
        if (arguments.option("--first")) throw UsageError("--first and --order jis0208 exclude each other");
        return CodeNames::jis0208;
    }
    if (order.kind == CharacterOrder::Kind::code_order && is_single_byte(order.code_order))
        return CodeNames::byte_hexadecimal;
    return CodeNames::hexadecimal;
}

// How to read a sheet without its font8 chunk, and what its labels must
// agree with: the options sheet drew it with.
SheetGuess sheet_guess_of(const Arguments& arguments) {
    SheetGuess guess;
    if (const auto scale = arguments.option("--scale"))
        guess.scale = static_cast<std::uint32_t>(parse_count("--scale", *scale, 1, MOST_SCALE));
    if (const auto columns = arguments.option("--columns"))
        guess.columns = static_cast<std::uint32_t>(parse_count("--columns", *columns, 1, MOST_COLUMNS));
    // Without the option the layout is "rows", passed through the same parser as a typed value.
    guess.layout = layout_of(arguments.option("--layout").value_or("rows"));
    if (const auto first = arguments.option("--first"))
        guess.first = static_cast<std::uint32_t>(parse_count("--first", *first, 0, UINT32_MAX));
    if (const auto from = arguments.option("--from"))
        guess.from = static_cast<std::uint32_t>(parse_count("--from", *from, 0, UINT32_MAX));
    if (const auto count = arguments.option("--count"))
        guess.count = parse_count("--count", *count, 1, UINT32_MAX);
    if (const auto text = arguments.option("--order")) {
        const auto order = parse_order(*text);
        if (!order) throw UsageError(order_mistake(*text));
        // Only the way of naming codes is kept from the order; without --order the guess keeps its
        // default names.
        guess.names = code_names_of(*order, arguments);
    }
    return guess;
}

// build's options of a font: its order and size.
void read_font_options(const Arguments& arguments, CharacterOrder& order, SizeChoice& choice) {
    if (const auto text = arguments.option("--order")) {
        const auto parsed = parse_order(*text);
        if (!parsed) throw UsageError(order_mistake(*text));
        order = *parsed;
    }
    if (const auto size = arguments.option("--size"))
        choice.size = static_cast<std::uint32_t>(parse_count("--size", *size, 1, 255));
    if (const auto size = arguments.option("--outlines")) {
        // A size present here can only come from --size just above, provided the caller passes a
        // choice without one. Reading --outlines first would break this check.
        if (choice.size) throw UsageError("--size and --outlines exclude each other");
        choice.size = static_cast<std::uint32_t>(parse_count("--outlines", *size, 1, 255));
        choice.outlines = true;
    }
    if (const auto face = arguments.option("--face"))
        choice.face = static_cast<std::uint32_t>(parse_count("--face", *face, 0, UINT32_MAX));
    if (const auto rows = arguments.option("--rows")) {
        choice.rows = parse_rows(*rows);
        // parse_rows gives no value for malformed text and for too many rows alike, so one message
        // covers both.
        if (!choice.rows) throw UsageError("--rows is FIRST-LAST, at most 8 rows counted from 0");
    }
}

}  // namespace

std::string code_order_names(std::string_view separator, std::string_view last_separator) {
    std::string names;
    for (std::size_t i = 0; i < CODE_ORDERS.size(); ++i) {
        if (i > 0) names += i + 1 == CODE_ORDERS.size() ? last_separator : separator;
        names += name_of(CODE_ORDERS[i]);
    }
    return names;
}

// The range orders are listed by prefix with the colon, since the rest of the word is the user's
// to fill in.
std::vector<std::string> order_words() {
    std::vector<std::string> words{std::string(JIS0208_ORDER)};
    std::transform(CODE_ORDERS.begin(), CODE_ORDERS.end(), std::back_inserter(words),
                   [](CodeOrder order) { return std::string(name_of(order)); });
    std::transform(RANGE_ORDERS.begin(), RANGE_ORDERS.end(), std::back_inserter(words),
                   [](const RangeOrder& order) { return std::string(order.prefix); });
    words.emplace_back(NATIVE_ORDER);
    return words;
}

std::optional<std::uint64_t> parse_number(std::string_view text) {
    int base = 10;
    if (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X") {
        // After the prefix is removed, "0x" alone leaves an empty text, which is refused below.
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it cannot use, so the end has to be compared too:
    // "12a" would otherwise pass as 12. It takes no sign for an unsigned value, which refuses "-1"
    // and "+1", and it reports a number beyond 64 bits as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Whole names are tried first, then the prefixes of the range orders. The reason for a refusal is
// dropped here; order_mistake works it out again from the same text.
std::optional<CharacterOrder> parse_order(std::string_view text) {
    if (text == JIS0208_ORDER) return CharacterOrder{CharacterOrder::Kind::jis0208};
    if (text == NATIVE_ORDER) return CharacterOrder{CharacterOrder::Kind::native};
    if (const auto code_order = code_order_named(text))
        return CharacterOrder{CharacterOrder::Kind::code_order, 0, 0, *code_order};
    const RangeOrder* range_order = range_order_of(text);
    if (range_order == nullptr) return std::nullopt;
    const CodeRange range = range_of(text, *range_order);
    if (!range.mistake.empty()) return std::nullopt;
    return CharacterOrder{range_order->kind, range.first, range.last};
}

// Meant for text that parse_order has refused. With a known prefix it parses the range again to
// get the exact mistake; for a range that is in order, nothing would follow the colon.
std::string order_mistake(std::string_view text) {
    const RangeOrder* range_order = range_order_of(text);
    if (range_order == nullptr)
        return joined({"--order is ", JIS0208_ORDER, ", ", code_order_names(", ", ", "), ", ",
                       RANGE_ORDERS[0].prefix, "FIRST-LAST, ", RANGE_ORDERS[1].prefix, "FIRST-LAST or ",
                       NATIVE_ORDER});
    return joined({"--order ", text, ": ", range_of(text, *range_order).mistake});
}

std::optional<RowRange> parse_rows(std::string_view text) {
    const CodeRange range = parse_code_range(text, UINT32_MAX, "0xFFFFFFFF");
    // The rows count from first to last inclusive, so the difference is one less than their
    // number: 3-10 differs by 7 and is 8 rows. A range without a mistake is never reversed, so the
    // unsigned subtraction cannot wrap.
    if (!range.mistake.empty() || range.last - range.first >= CELL_PIXELS) return std::nullopt;
    return RowRange{range.first, range.last};
}

std::optional<std::string> Arguments::option(const std::string& name) const {
    const auto found = options.find(name);
    return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool asks_for_help(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        // Words after "--" are names, so a file called "--help" can still be given.
        if (word == "--") return false;
        if (word == "--help" || word == "-h") return true;
    }
    return false;
}

CompletionShell completion_request(int argc, char** argv) {
    // The count is tested first, so argv[2] is read only when it exists.
    if (argc != 3 || std::string_view(argv[2]) != "bash") throw UsageError("--completion takes bash");
    return CompletionShell::bash;
}

Arguments build_arguments(int argc, char** argv) {
    Arguments arguments = split_arguments(argc, argv, command_of_table("build"));
    // Checks just what the forms of build have in common, a name and either -o or --count. Which
    // form it is remains open, and each form's request function applies its own stricter rules.
    if (arguments.positional.empty() || (!arguments.option("-o") && !arguments.option("--count"))) {
        throw wrong_words(
            arguments,
            "build takes one INPUT_FONT, a sheet's SHEET.png or its pages, or font source files, and -o "
            "FONT_FILE");
    }
    return arguments;
}

BuildRequest font_build_request(const Arguments& arguments) {
    const auto output = arguments.option("-o");
    const auto count = arguments.option("--count");
    // The two has_value results are equal when both options are given or neither is, and both
    // cases are refused.
    if (arguments.positional.size() != 1 || output.has_value() == count.has_value())
        throw wrong_words(arguments, "build takes one INPUT_FONT and either -o FONT_FILE or --count");
    refuse_options_but(arguments, BUILD_FROM_FONT);
    BuildRequest request;
    request.input = arguments.positional[0];
    // Empty when counting, where no output was named.
    request.output = output.value_or("");
    if (count) {
        // Here --count takes a word from a table, unlike in the guess for a sheet, where it is a
        // number.
        const auto* const named =
            std::find_if(BUILD_COUNT_NAMES.begin(), BUILD_COUNT_NAMES.end(),
                         [&](const BuildCountName& entry) { return entry.name == *count; });
        if (named == BUILD_COUNT_NAMES.end())
            throw UsageError("--count of a build from a font is " +
                             listed(words_of(ValueKind::count_what), " or "));
        request.count = named->count;
    }
    read_font_options(arguments, request.order, request.choice);
    request.layout = layout_of(arguments.option("--layout").value_or("rows"));
    return request;
}

SheetBuildRequest sheet_build_request(const Arguments& arguments) {
    // build_arguments also accepts --count in place of -o, so -o has to be checked again before it
    // is dereferenced below.
    if (!arguments.option("-o"))
        throw wrong_words(arguments, "build takes a sheet's SHEET.png or its pages, and -o FONT_FILE");
    refuse_options_but(arguments, BUILD_FROM_SHEET);
    return {arguments.positional, *arguments.option("-o"), arguments.option("--base"),
            sheet_guess_of(arguments)};
}

FontSourcesBuildRequest font_sources_build_request(const Arguments& arguments) {
    if (!arguments.option("-o"))
        throw wrong_words(arguments, "build takes font source files and -o FONT_FILE");
    refuse_options_but(arguments, BUILD_FROM_FONT_SOURCES);
    return {arguments.positional, *arguments.option("-o")};
}

DiffRequest diff_request(int argc, char** argv) {
    const Arguments arguments = split_arguments(argc, argv, command_of_table("diff"));
    if (arguments.positional.size() != 2) throw wrong_words(arguments, "diff takes two inputs, A and B");
    // The guess and the font options are both filled from the same words, because the kind of each
    // input is not known here. --order is therefore read twice: for the names of codes in the
    // guess, and for the order itself below.
    DiffRequest request{arguments.positional[0],
                        arguments.positional[1],
                        arguments.option("--sheet"),
                        sheet_guess_of(arguments),
                        {},
                        {}};
    read_font_options(arguments, request.order, request.choice);
    return request;
}

Arguments sheet_arguments(int argc, char** argv) {
    Arguments arguments = split_arguments(argc, argv, command_of_table("sheet"));
    if (arguments.positional.empty() || !arguments.option("-o"))
        throw wrong_words(arguments, "sheet takes INPUT... and -o SHEET.png");
    return arguments;
}

Arguments show_arguments(int argc, char** argv) {
    Arguments arguments = split_arguments(argc, argv, command_of_table("show"));
    // No need for wrong_words: an option taken as a name is also a positional word, so with no
    // positional words there is none to report.
    if (arguments.positional.empty()) throw UsageError("show takes INPUT...");
    return arguments;
}

DrawingRequest drawing_request(const Arguments& arguments) {
    DrawingRequest request;
    Reading& reading = request.reading;
    if (const auto from = arguments.option("--from"))
        reading.from = static_cast<std::uint32_t>(parse_count("--from", *from, 0, UINT32_MAX));
    if (const auto count = arguments.option("--count"))
        reading.count = parse_count("--count", *count, 1, UINT32_MAX);
    if (const auto first = arguments.option("--first"))
        reading.first = static_cast<std::uint32_t>(parse_count("--first", *first, 0, UINT32_MAX));
    if (const auto text = arguments.option("--layout")) reading.layout = layout_of(*text);
    read_font_options(arguments, request.order, request.choice);
    // Has to follow read_font_options, which sets the order that the names are chosen by.
    request.names = code_names_of(request.order, arguments);
    return request;
}

SheetRequest sheet_request(const Arguments& arguments) {
    SheetRequest request;
    // Relies on sheet_arguments having refused a command line without -o; the option is
    // dereferenced without a check.
    request.output = *arguments.option("-o");
    if (const auto scale = arguments.option("--scale"))
        request.layout.scale = static_cast<int>(parse_count("--scale", *scale, 1, MOST_SCALE));
    if (const auto columns = arguments.option("--columns"))
        request.layout.columns = static_cast<int>(parse_count("--columns", *columns, 1, MOST_COLUMNS));
    return request;
}

CheckRequest check_request(int argc, char** argv) {
    const Arguments arguments = split_arguments(argc, argv, command_of_table("check"));
    if (arguments.positional.empty() || arguments.positional.size() > 2)
        throw wrong_words(arguments, "check takes FONT_FILE [DIR]");
    // Without a second name the folder is the current directory.
    return {arguments.positional[0], arguments.positional.size() == 2 ? arguments.positional[1] : "."};
}

}  // namespace font8
