/*
 * Turns script text into a list of commands, stopping at the first line that does not fit. parse()
 * cuts the source at newlines, meaningfulPart() strips comment and edges, and parseLine() splits
 * the rest into words and looks the first one up in a table. The letters in the table row then
 * drive readArguments(), which sorts the words into names, numbers or an expected value. Helpers
 * report a bad line by throwing ScriptFailure, which parse() catches and turns into a problem with
 * file and line number.
 */
#include "engine/script/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "engine/core/JsonText.h"

namespace engine {

namespace {

// One word of a line: its value (quotes and escapes resolved) and where it began.
struct Word {
    std::string value;
    // Offset in the text given to splitWords(); for a quoted word it is that of the opening quote,
    // so a JSON string cut out from here keeps its quotes.
    std::size_t begin = 0;
};

// A command or query word with its argument list and the way to write it.
// Argument letters: w a word, t a key type (int, float or string), c a whole
// count of frames, s a span of seconds, r a number of 0 or more, x any number, f an
// optional finger id (last only), v the rest of the line as a JSON value.
template <class Id>
struct Form {
    std::string_view word;
    Id id;
    std::string_view args;
    std::string_view usage;
};

// Query and Expect have no letters here because theirs depend on the second word; parseLine()
// takes those from kQueries instead.
constexpr Form<ScriptVerb> kVerbs[] = {
    {"load", ScriptVerb::Load, "w", "load SCENE"},
    {"frames", ScriptVerb::Frames, "c", "frames N"},
    {"seconds", ScriptVerb::Seconds, "s", "seconds S"},
    {"down", ScriptVerb::Down, "xxf", "down X Y [FINGER]"},
    {"move", ScriptVerb::Move, "xxf", "move X Y [FINGER]"},
    {"up", ScriptVerb::Up, "xxf", "up X Y [FINGER]"},
    {"tap", ScriptVerb::Tap, "w", "tap PATH"},
    {"type", ScriptVerb::Type, "ww", "type PATH TEXT"},
    {"timescale", ScriptVerb::TimeScale, "r", "timescale S"},
    {"pause", ScriptVerb::Pause, "", "pause"},
    {"resume", ScriptVerb::Resume, "", "resume"},
    {"store", ScriptVerb::Store, "wtw", "store KEY int|float|string VALUE"},
    {"query", ScriptVerb::Query, "", "query WHAT ..."},
    {"expect", ScriptVerb::Expect, "", "expect WHAT ... VALUE"},
};

// The order of the w and t letters is the order of the names in ScriptCommand::words, which the
// session reads by index.
constexpr Form<QueryKind> kQueries[] = {
    {"transform", QueryKind::Transform, "w", "transform PATH"},
    {"active", QueryKind::Active, "w", "active PATH"},
    {"field", QueryKind::Field, "www", "field PATH COMPONENT FIELD"},
    {"key", QueryKind::Key, "wt", "key NAME int|float|string"},
    {"log", QueryKind::Log, "w", "log TEXT"},
    {"state", QueryKind::State, "w", "state PATH"},
    {"tag", QueryKind::Tag, "w", "tag PATH"},
    {"param", QueryKind::Param, "ww", "param PATH NAME"},
};

template <class Id, std::size_t N>
const Form<Id>* findForm(const Form<Id> (&forms)[N], std::string_view word) {
    for (const Form<Id>& f : forms) {
        if (f.word == word) {
            return &f;
        }
    }
    return nullptr;
}

template <class Id, std::size_t N>
std::string wordList(const Form<Id> (&forms)[N]) {
    std::string out;
    for (const Form<Id>& f : forms) {
        out += (out.empty() ? "" : ", ") + std::string(f.word);
    }
    return out;
}

// '\r' counts as a space so that lines ending in "\r\n", which parse() cuts at '\n', lose it at
// the edge.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The line up to its first '#' outside quotes, without the spaces around it.
std::string_view meaningfulPart(std::string_view line) {
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Skipping the character after a backslash keeps an escaped quote from ending the quoted
        // stretch: in "a\"#b" the '#' stays part of the name.
        if (quoted && line[i] == '\\') {
            ++i;
        } else if (line[i] == '"') {
            quoted = !quoted;
        } else if (line[i] == '#' && !quoted) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && isSpace(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && isSpace(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

std::vector<Word> splitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isSpace(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            return words;
        }
        // Noted before the word is read, because i moves on while the value is collected.
        Word w{{}, i};
        if (line[i] != '"') {
            while (i < line.size() && !isSpace(line[i])) {
                w.value += line[i++];
            }
        } else {
            // A quoted word ends at its closing quote, not at a space, so "a"b gives the two words
            // a and b, and "" gives one empty word.
            for (++i;; ++i) {
                if (i >= line.size()) {
                    throw ScriptFailure("a quoted name is not closed; add the closing \"");
                }
                if (line[i] == '"') {
                    ++i;
                    break;
                }
                if (line[i] == '\\' && i + 1 < line.size()) {
                    ++i;
                }
                w.value += line[i];
            }
        }
        words.push_back(std::move(w));
    }
}

// A whole number from 0 to `max`.
double wholeNumber(const std::string& word, long long max, std::string_view usage) {
    long long value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it cannot use, so the check on end is what refuses
    // "12x" or "1.5"; a number too large for long long comes back as an error.
    if (error != std::errc() || end != word.data() + word.size() || value < 0 || value > max) {
        throw ScriptFailure("expected a whole number from 0 to " + std::to_string(max) + ", got '" +
                            word + "'; write `" + std::string(usage) + "`");
    }
    return static_cast<double>(value);
}

double number(const std::string& word, bool atLeastZero, std::string_view usage) {
    double value = 0.0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also reads "inf" and "nan", which isfinite() turns away here before they can
    // reach a clock or a position.
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        (atLeastZero && value < 0.0)) {
        throw ScriptFailure(
            std::string(atLeastZero ? "expected a number of 0 or more" : "expected a number") +
            ", got '" + word + "'; write `" + std::string(usage) + "`");
    }
    return value;
}

// A number of seconds from 0 to ScriptParser::kMaxSeconds.
double seconds(const std::string& word, std::string_view usage) {
    // number() has already refused negative and non-finite input, so the upper limit is all that
    // is left to check.
    double value = number(word, true, usage);
    if (value > ScriptParser::kMaxSeconds) {
        throw ScriptFailure("expected at most " +
                            std::to_string(static_cast<long long>(ScriptParser::kMaxSeconds)) +
                            " seconds, got '" + word + "'; write `" + std::string(usage) + "`");
    }
    return value;
}

nlohmann::json jsonValue(std::string_view rest, std::string_view usage) {
    std::string problem;
    std::optional<nlohmann::json> value = readJsonText(rest, problem);
    if (!value) {
        throw ScriptFailure("the expected value is not JSON that can be read (" + problem +
                            "); write `" + std::string(usage) + "`");
    }
    return std::move(*value);
}

// Checks the words from `next` on against `args` and stores them in `c`.
void readArguments(ScriptCommand& c, const std::vector<Word>& words, std::size_t next,
                   std::string_view args, const std::string& usage) {
    for (char letter : args) {
        // A missing finger is simply not stored: `down 10 20` leaves two numbers, `down 10 20 1`
        // three, and the session tells the cases apart by that count.
        if (letter == 'f' && next == words.size()) {
            break;
        }
        if (next == words.size()) {
            throw ScriptFailure("too few arguments; write `" + usage + "`");
        }
        const std::string& word = words[next].value;
        switch (letter) {
            case 't':
                if (word != "int" && word != "float" && word != "string") {
                    throw ScriptFailure("a key type is int, float or string, got '" + word + "'");
                }
                c.words.push_back(word);
                break;
            case 'w':
                c.words.push_back(word);
                break;
            case 'c':
                c.numbers.push_back(wholeNumber(word, ScriptParser::kMaxFrames, usage));
                break;
            case 'f':
                c.numbers.push_back(wholeNumber(word, ScriptParser::kMaxFinger, usage));
                break;
            case 's':
                c.numbers.push_back(seconds(word, usage));
                break;
            case 'r':
            case 'x':
                c.numbers.push_back(number(word, letter == 'r', usage));
                break;
            case 'v':
                // The offset fits c.text because the words were split from that same text. In
                // `expect transform Hand {"a": 1}` the value begins at 22, and everything from
                // there goes to the JSON reader, although splitWords() made two words of it.
                // Returning at once keeps those further words from being counted as too many
                // arguments.
                c.expected = jsonValue(std::string_view(c.text).substr(words[next].begin), usage);
                return;
        }
        ++next;
    }
    if (next < words.size()) {
        throw ScriptFailure("too many arguments ('" + words[next].value +
                            "' is one too many); write `" + usage + "`");
    }
}

// Checks a `store` value against its key type; numbers go to c.numbers.
void readStoredValue(ScriptCommand& c, std::string_view usage) {
    // Relies on readArguments() having run with "wtw": words then holds key, type and value. A
    // string key adds no number, so its text is later read from words[2].
    const std::string& type = c.words[1];
    const std::string& value = c.words[2];
    if (type == "string") {
        return;
    }
    const double parsed = number(value, false, usage);
    // The value is read as a floating number first, so "3.0" and "1e3" pass for an int key while
    // "3.5" does not. The size limit keeps the session's later cast to int within range.
    if (type == "int" && (parsed != std::floor(parsed) || std::fabs(parsed) > 2147483647.0)) {
        throw ScriptFailure("an int key takes a whole number that fits an int, got '" + value +
                            "'; write `" + std::string(usage) + "`");
    }
    c.numbers.push_back(parsed);
}

ScriptCommand parseLine(std::string_view text, int line) {
    // words[0] exists because parse() passes on only text that is not empty after trimming, and
    // such text gives at least one word.
    std::vector<Word> words = splitWords(text);
    const Form<ScriptVerb>* verb = findForm(kVerbs, words[0].value);
    if (verb == nullptr) {
        throw ScriptFailure("unknown command '" + words[0].value + "'; the commands are " +
                            wordList(kVerbs));
    }
    ScriptCommand c;
    c.verb = verb->id;
    c.line = line;
    c.text = std::string(text);
    if (c.verb != ScriptVerb::Query && c.verb != ScriptVerb::Expect) {
        readArguments(c, words, 1, verb->args, std::string(verb->usage));
        if (c.verb == ScriptVerb::Store) {
            readStoredValue(c, verb->usage);
        }
        return c;
    }
    const Form<QueryKind>* query = words.size() > 1 ? findForm(kQueries, words[1].value) : nullptr;
    if (query == nullptr) {
        throw ScriptFailure((words.size() > 1 ? "unknown query '" + words[1].value + "'"
                                              : std::string("nothing to read")) +
                            "; " + words[0].value + " reads " + wordList(kQueries));
    }
    c.query = query->id;
    c.queryWord = std::string(query->word);
    bool expect = c.verb == ScriptVerb::Expect;
    // An expect takes the same words as the query plus a value: for `key`, "wt" becomes "wtv" and
    // the usage reads "expect key NAME int|float|string VALUE".
    std::string args = std::string(query->args) + (expect ? "v" : "");
    std::string usage = words[0].value + " " + std::string(query->usage) + (expect ? " VALUE" : "");
    readArguments(c, words, 2, args, usage);
    return c;
}

}  // namespace

std::optional<ScriptProblem> ScriptParser::parse(std::string_view source, const std::string& file,
                                                 Script& out) {
    out.file = file;
    out.commands.clear();
    int line = 0;
    // With <=, text after the last newline and an empty source both count as a line. For "a\n" the
    // second pass starts at 2, finds an empty line, moves start to 3 and ends the loop.
    for (std::size_t start = 0; start <= source.size();) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) {
            end = source.size();
        }
        // Counted before the empty check, so blank and comment lines keep the numbers in step with
        // the file.
        ++line;
        std::string_view text = meaningfulPart(source.substr(start, end - start));
        if (!text.empty()) {
            try {
                out.commands.push_back(parseLine(text, line));
            } catch (const ScriptFailure& e) {
                return ScriptProblem{file, line, std::string(text), e.what()};
            }
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace engine
