#pragma once

#include "Exchange.h"
#include "Misbehaviours.h"

namespace services {

class GeneratedImages;

// The answers of the hostile misbehaviour, made here from a few numbers so a plan stays a
// small admin request; their forms are described in services/README.md.
namespace hostile {

// Whether the form is made from the answer the path gives as usual (the request is then
// handled as usual first, state changes included).
bool buildsOnNormalAnswer(Misbehaviour::Form form);

// The answer in the plan's form; `normal` is the usual answer where the form builds on it.
// Safe from any thread.
Answer answer(const Misbehaviour& plan, const Answer& normal, const GeneratedImages& images);

// The characters the controls form puts into texts: line breaks, a terminal escape, NUL,
// and the bidirectional overrides and isolates that turn text around on the screen.
extern const char* const controlsBefore;
extern const char* const controlsAfter;

}  // namespace hostile
}  // namespace services
