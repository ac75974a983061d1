#pragma once

#include <QString>

// Persisted setting: feedback replies the user has not seen yet (integer, default 0).
// Written by the shell when the feedback kit's reply check ends; read and reset by the
// about screen.
inline const QString keyFeedbackReplyCount = QStringLiteral("keyFeedbackReplyCount");
