#pragma once

// Registers the components this program links that the maker's libraries look up by name
// (platform/LookedUpComponents.h) in the shared Registry. Calling it again changes nothing.
// REQUIRES: main thread, before the first library looks anything up.
void registerLookedUpComponents();

// Installs the UI kit's in-application store sheet (platform::StoreProductViewController)
// when the program has a QApplication, i.e. screens; a program without one keeps no sheet.
// REQUIRES: main thread.
void installStoreSheet();
