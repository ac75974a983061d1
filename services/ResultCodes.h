#pragma once

// The numeric result codes of the reference services. 10000 is success everywhere; the
// app tells the negative ones apart only where noted.
namespace services::codes {

inline constexpr int Success = 10000;
// Nothing to give: a number without calls, no launch ad, an unknown application for the
// switch and the lists. Registration reads it as success, so it never answers it.
inline constexpr int NoData = -10000;
inline constexpr int NoMessage = -10001;        // push message list: nothing configured
inline constexpr int NotMobileNumber = -10001;  // registration, missed calls
inline constexpr int BadRequest = -10002;       // a missing parameter, or one that does not unscramble
inline constexpr int UnknownApplication = -10003;

}  // namespace services::codes
