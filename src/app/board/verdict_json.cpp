/*
 * Turns a verdict into a JSON object and back. Both directions walk kRecordedResultFields for the
 * replayed results, so an entry added there needs no change here; the other fields are named by
 * hand in both functions and must match.
 */
#include "app/board/verdict_json.h"

#include "app/board/initials_text.h"

nlohmann::json verdictToJson(const RecordingVerdict& v) {
  nlohmann::json j = {{"kind", static_cast<int>(v.kind)},    {"reason", v.reason},
                      {"initials", codesAsText(v.initials)}, {"ticket", v.ticket},
                      {"startClock", v.startClock},          {"frames", v.frames},
                      {"durationMs", v.durationMs}};
  for (const auto& f : kRecordedResultFields) j[f.name] = v.replayed.*f.field;
  return j;
}

RecordingVerdict verdictFromJson(const nlohmann::json& j) {
  RecordingVerdict v;
  const int kind = j.at("kind").get<int>();
  // Checked before the cast, which would accept any number. The test needs verified to stay the
  // lowest value and refused the highest.
  if (kind < static_cast<int>(VerdictKind::verified) ||
      kind > static_cast<int>(VerdictKind::refused))
    throw nlohmann::json::out_of_range::create(401, "no such verdict", &j);
  v.kind = static_cast<VerdictKind>(kind);
  v.reason = j.at("reason").get<std::string>();
  std::optional<std::string> initials = textAsCodes(j.at("initials").get<std::string>());
  // Thrown as a JSON exception, so that a caller's one catch covers bad initials and missing
  // fields alike.
  if (!initials)
    throw nlohmann::json::other_error::create(501, "initials that are no key codes", &j);
  v.initials = std::move(*initials);
  v.ticket = j.at("ticket").get<std::string>();
  v.startClock = j.at("startClock").get<std::uint32_t>();
  v.frames = j.at("frames").get<std::uint32_t>();
  v.durationMs = j.at("durationMs").get<std::uint32_t>();
  for (const auto& f : kRecordedResultFields)
    v.replayed.*f.field = j.at(f.name).get<std::int32_t>();
  return v;
}
