#pragma once

#include <QColor>
#include <QFont>

// The one palette of the application's images, built around the tab bar's two title colours.
namespace palette {

inline const QColor kSlate(99, 114, 139);      // tab titles and icons, normal
inline const QColor kBlue(26, 111, 238);       // tab titles and icons, selected; the brand
inline const QColor kBlueLight(52, 136, 250);  // top of the brand gradient
inline const QColor kBlueDeep(18, 88, 206);    // bottom of the brand gradient
inline const QColor kMist(238, 241, 248);      // tab bar
inline const QColor kPaper(246, 248, 252);     // guide pages
inline const QColor kInk(40, 52, 71);          // headings on light ground
inline const QColor kRowText(106, 116, 131);   // list text
inline const QColor kRule(214, 221, 233);
inline const QColor kGreen(52, 186, 110);  // the dial button
inline const QColor kRed(240, 72, 62);     // missed calls
inline const QColor kPlaceholder(186, 212, 241);

// The application's CJK family, as the kit uses it.
QFont font(double pixelSize, bool bold = false);

}  // namespace palette
