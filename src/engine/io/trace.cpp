/*
 * Builds each event as one JSON object and hands it to the sink, the file or standard output.
 * emit() stamps it with the clock last given to setClock(), and emitChangedWatches() sends watched
 * values through the same path. The first failure stays in error_; after it writeLine() drops
 * every line, while the sink still gets its events.
 */
#include "engine/io/trace.h"

#include <cmath>
#include <cstdio>

namespace eng {

namespace {
// Numbers rounded to millionths keep lines short and stable across platforms (floats printed
// as doubles would show their binary noise).
double rounded(double t) {
    // The float 0.1f widens to 0.10000000149..., and comes out as 0.1.
    return std::round(t * 1e6) / 1e6;
}

// Works in place through nested arrays and objects; integers stay exact.
void roundNumbers(nlohmann::json& j) {
    if (j.is_number_float()) {
        j = rounded(j.get<double>());
    } else if (j.is_structured()) {
        for (auto& item : j) roundNumbers(item);
    }
}
}  // namespace

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& target) {
    if (target == "-") {
        toStdout_ = true;
        return true;
    }
    file_ = std::make_unique<FileWriter>(target);
    if (file_->ok()) return true;
    error_ = file_->error();
    file_.reset();
    return false;
}

bool Trace::close() {
    if (file_) {
        // An earlier write error is kept over a failed commit. The reset below makes a second
        // close, such as the destructor's, skip the commit.
        if (!file_->commit() && error_.empty()) error_ = file_->error();
        file_.reset();
    }
    if (toStdout_ && std::fflush(stdout) != 0 && error_.empty())
        error_ = "cannot write the trace to standard output";
    return error_.empty();
}

void Trace::writeLine(const std::string& text) {
    if (!error_.empty()) return;
    if (file_) {
        if (!file_->write(text + "\n")) error_ = file_->error();
    } else if (toStdout_) {
        if (std::fputs(text.c_str(), stdout) < 0 || std::fputc('\n', stdout) == EOF)
            error_ = "cannot write the trace to standard output";
    }
}

void Trace::emit(const std::string& event, nlohmann::json fields) {
    if (!enabled()) return;
    // Ordered, so every line reads event first, then its fields, then the stamps.
    nlohmann::ordered_json line;
    line["event"] = event;
    roundNumbers(fields);
    // A field called "frame", "t" or "gt" is overwritten by its stamp below.
    for (auto& [key, value] : fields.items()) line[key] = value;
    line["frame"] = frame_;
    line["t"] = rounded(realTime_);
    line["gt"] = rounded(gameTime_);
    if (sink_) sink_(nlohmann::json(line));
    // Invalid UTF-8 is replaced, where the default handler would throw.
    if (file_ || toStdout_)
        writeLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void Trace::watchBool(std::string event, nlohmann::json extra, std::function<bool()> read) {
    // The last value starts as null, which no bool equals, so even false is traced at the first
    // check.
    watches_.push_back({std::move(event), std::move(extra),
                        [read = std::move(read)] { return nlohmann::json(read()); }, nullptr});
}

void Trace::watchInt(std::string event, nlohmann::json extra, std::function<int()> read) {
    watches_.push_back({std::move(event), std::move(extra),
                        [read = std::move(read)] { return nlohmann::json(read()); }, nullptr});
}

void Trace::emitChangedWatches() {
    // Last values stay untouched while nothing listens, so a lasting change is traced once an
    // output is set.
    if (!enabled()) return;
    for (auto& w : watches_) {
        nlohmann::json value = w.read();
        if (value == w.last) continue;
        w.last = value;
        nlohmann::json fields = w.extra;
        fields["value"] = value;
        emit(w.event, fields);
    }
}

nlohmann::json Trace::watchState() const {
    nlohmann::json state = nlohmann::json::array();
    for (const Watch& w : watches_) state.push_back(w.last);
    return state;
}

void Trace::restoreWatchState(const nlohmann::json& state) {
    if (!state.is_array()) return;
    // Entries match by position alone, so watches must be added in the same order as when the
    // state was taken.
    for (size_t i = 0; i < watches_.size() && i < state.size(); ++i) watches_[i].last = state[i];
}

}  // namespace eng
