#pragma once

// Hands the addresses the app opens — "tel:" and "sms:" from the records screen, links in
// the agreement and behind the banner, the share targets' web addresses — to the programs
// the desktop has for them. Without it nothing the user taps leaves the app. Other schemes
// ("mqqapi:") stay without a handler, so the app sees that no such program is installed.
// REQUIRES: a QGuiApplication exists; main thread.
void installSystemUrlHandlers();
