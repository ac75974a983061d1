#include "accessibility/ScreenReader.h"

#include <atspi/atspi.h>

namespace {

// A tree beyond this is a program that keeps adding objects, or a loop in its tree.
constexpr int kMostObjects = 3000;

QString taken(gchar* text) {
  const QString copy = QString::fromUtf8(text ? text : "");
  g_free(text);
  return copy;
}

// A call that failed (the object went away meanwhile) reads as nothing.
QString checked(gchar* text, GError* error) {
  if (error) g_error_free(error);
  return taken(text);
}

std::shared_ptr<_AtspiAccessible> held(AtspiAccessible* object) {
  return std::shared_ptr<_AtspiAccessible>(object, [](AtspiAccessible* o) {
    if (o) g_object_unref(o);
  });
}

QList<AtspiStateType> statesOf(AtspiAccessible* object) {
  QList<AtspiStateType> states;
  AtspiStateSet* set = atspi_accessible_get_state_set(object);
  if (!set) return states;
  GArray* array = atspi_state_set_get_states(set);
  for (guint i = 0; array && i < array->len; ++i) states.append(g_array_index(array, AtspiStateType, i));
  if (array) g_array_free(array, TRUE);
  g_object_unref(set);
  return states;
}

QStringList actionsOf(AtspiAccessible* object) {
  QStringList names;
  AtspiAction* action = atspi_accessible_get_action_iface(object);
  if (!action) return names;
  const gint count = atspi_action_get_n_actions(action, nullptr);
  for (gint i = 0; i < count; ++i) {
    GError* error = nullptr;
    names.append(checked(atspi_action_get_action_name(action, i, &error), error));
  }
  g_object_unref(action);
  return names;
}

QString textOf(AtspiAccessible* object) {
  AtspiText* text = atspi_accessible_get_text_iface(object);
  if (!text) return {};
  const gint count = atspi_text_get_character_count(text, nullptr);
  GError* error = nullptr;
  const QString content = count > 0 ? checked(atspi_text_get_text(text, 0, count, &error), error) : QString();
  g_object_unref(text);
  return content;
}

QRect extentsOf(AtspiAccessible* object) {
  AtspiComponent* component = atspi_accessible_get_component_iface(object);
  if (!component) return {};
  AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
  const QRect extents = rect ? QRect(rect->x, rect->y, rect->width, rect->height) : QRect();
  g_free(rect);
  g_object_unref(component);
  return extents;
}

Accessible readTree(AtspiAccessible* object, int& budget) {
  Accessible node;
  GError* error = nullptr;
  node.name = checked(atspi_accessible_get_name(object, &error), error);
  error = nullptr;
  node.role = checked(atspi_accessible_get_role_name(object, &error), error);
  error = nullptr;
  node.description = checked(atspi_accessible_get_description(object, &error), error);
  node.states = statesOf(object);
  node.actions = actionsOf(object);
  node.text = textOf(object);
  node.extents = extentsOf(object);
  const gint count = atspi_accessible_get_child_count(object, nullptr);
  for (gint i = 0; i < count && --budget > 0; ++i) {
    AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr);
    if (!child) continue;
    node.children.push_back(readTree(child, budget));
    node.children.back().handle = held(child);
  }
  return node;
}

void collect(const Accessible& node, const std::function<bool(const Accessible&)>& matches,
             std::vector<const Accessible*>& found, bool firstOnly) {
  if (matches(node)) {
    found.push_back(&node);
    if (firstOnly) return;
  }
  for (const Accessible& child : node.children) {
    collect(child, matches, found, firstOnly);
    if (firstOnly && !found.empty()) return;
  }
}

// The states a reader speaks beside the name and role.
const std::pair<AtspiStateType, const char*> kSpokenStates[] = {
    {ATSPI_STATE_SELECTED, "selected"}, {ATSPI_STATE_CHECKED, "checked"}, {ATSPI_STATE_FOCUSED, "focused"}};

void speak(const Accessible& node, QStringList& lines) {
  if (!node.has(ATSPI_STATE_SHOWING)) return;
  if (!node.name.isEmpty() || !node.text.isEmpty() || !node.actions.isEmpty()) {
    QString line = (node.name.isEmpty() ? QStringLiteral("(no name)") : node.name) + QStringLiteral(", ") + node.role;
    if (!node.description.isEmpty()) line += QStringLiteral(", ") + node.description;
    if (!node.text.isEmpty() && node.text != node.name)
      line += QStringLiteral(", text \"") + node.text + QLatin1Char('"');
    if (!node.has(ATSPI_STATE_ENABLED) && !node.actions.isEmpty()) line += QStringLiteral(", unavailable");
    for (const auto& [state, word] : kSpokenStates) {
      if (node.has(state)) line += QStringLiteral(", ") + QLatin1String(word);
    }
    lines.append(line);
  }
  for (const Accessible& child : node.children) speak(child, lines);
}

}  // namespace

const Accessible* Accessible::find(const std::function<bool(const Accessible&)>& matches) const {
  std::vector<const Accessible*> found;
  collect(*this, matches, found, true);
  return found.empty() ? nullptr : found.front();
}

std::vector<const Accessible*> Accessible::findAll(const std::function<bool(const Accessible&)>& matches) const {
  std::vector<const Accessible*> found;
  collect(*this, matches, found, false);
  return found;
}

const Accessible* Accessible::shown(const QString& role, const QString& name) const {
  return find(
      [&](const Accessible& node) { return node.role == role && node.name == name && node.has(ATSPI_STATE_SHOWING); });
}

const Accessible* Accessible::focused() const {
  return find([](const Accessible& node) { return node.has(ATSPI_STATE_FOCUSED); });
}

QStringList spokenLines(const Accessible& root) {
  QStringList lines;
  speak(root, lines);
  return lines;
}

ScreenReader::ScreenReader() { atspi_init(); }

ScreenReader::~ScreenReader() { atspi_exit(); }

std::optional<Accessible> ScreenReader::read(qint64 pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (!desktop) return std::nullopt;
  // Programs that join later would otherwise be seen only through events.
  atspi_accessible_set_cache_mask(desktop, ATSPI_CACHE_NONE);
  std::optional<Accessible> program;
  const gint count = atspi_accessible_get_child_count(desktop, nullptr);
  for (gint i = 0; i < count && !program; ++i) {
    AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
    if (!application) continue;
    if (qint64(atspi_accessible_get_process_id(application, nullptr)) == pid) {
      atspi_accessible_set_cache_mask(application, ATSPI_CACHE_NONE);
      int budget = kMostObjects;
      program = readTree(application, budget);
      program->handle = held(application);
    } else {
      g_object_unref(application);
    }
  }
  g_object_unref(desktop);
  return program;
}

bool ScreenReader::act(const Accessible& object, const QString& action) {
  const qsizetype index = object.actions.indexOf(action);
  if (index < 0 || !object.handle) return false;
  AtspiAction* actions = atspi_accessible_get_action_iface(object.handle.get());
  if (!actions) return false;
  GError* error = nullptr;
  const bool done = atspi_action_do_action(actions, gint(index), &error);
  if (error) g_error_free(error);
  g_object_unref(actions);
  return done;
}
