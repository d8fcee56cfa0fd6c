#pragma once

#include "engine/services/AnalyticsSink.h"
#include "engine/services/AttributionSink.h"
#include "engine/services/EventLogFile.h"

#include <atomic>
#include <filesystem>

namespace hb {

// Local analytics: every event becomes one JSON line of the file
//   {"time": <game seconds>, "name": "<event>", "params": {"<name>": <value>, ...}}
// with the parameters in the order sent and their types kept (integers,
// doubles, texts). Collection is on from the start, as with the real service.
class LocalAnalyticsSink final : public AnalyticsSink {
 public:
  explicit LocalAnalyticsSink(std::filesystem::path file) : file_(std::move(file)) {}

  void SetCollectionEnabled(bool enabled) override { collecting_.store(enabled); }
  void LogEvent(const std::string& name) override;
  // Throws nlohmann::json's type_error for a text that is not UTF-8.
  void LogEvent(const std::string& name, const std::vector<EventParameter>& parameters) override;
  void EndFrame() override { file_.ReportFailure(); }

  // Waits until every event sent so far is in the file.
  void Flush() { file_.Flush(); }

 private:
  EventLogFile file_;
  std::atomic<bool> collecting_{true};
};

// Local attribution: each tracked event is one line of the same form, named
// by its token, with no parameters. A token that is not 6 lower-case letters
// or digits is refused with an error, as the real service does.
class LocalAttributionSink final : public AttributionSink {
 public:
  explicit LocalAttributionSink(std::filesystem::path file) : file_(std::move(file)) {}

  void Initialize(const AttributionConfig& config) override;
  void TrackEvent(const std::string& eventToken) override;
  void EndFrame() override { file_.ReportFailure(); }

  void Flush() { file_.Flush(); }

 private:
  EventLogFile file_;
};

}  // namespace hb
