/*
 * Finds the session owner by a run-time cast of the application's delegate; a null delegate also
 * gives nullptr.
 */
#include "AppDelegateInterface.h"

#include "platform/application/Application.h"
#include "platform/application/ApplicationDelegate.h"

AppDelegateInterface* AppDelegateInterface::appDelegate() {
  return dynamic_cast<AppDelegateInterface*>(Application::sharedApplication().delegate());
}
