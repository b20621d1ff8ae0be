// The long texts of the help windows, as rich text.
#pragma once

#include "app/logic/Language.h"

namespace app {

// Supplies the wording of the help in German and then English, with a table of libraries that
// serves both. Rich text treats line breaks in the source as spaces, so a paragraph may be wrapped
// between any two words. Angle brackets that the reader is to see are written as entities, or they
// would be taken for tags. The two versions of the introduction explain the same placeholders
// under names of their own, such as %ordner% and %folder%, so a change to one table needs its
// match in the other. A raw string ends at the first closing parenthesis followed by a double
// quote, so that pair must not occur in a text.
inline constexpr Text Introduction{
    R"(<p>Skalora ändert Größe und Format vieler Bilder in einem Schritt. Drei Seiten führen Sie dorthin.</p>
<p><b>1. Bilder auswählen.</b> Ziehen Sie Bilder oder Ordner in die Liste, oder öffnen Sie einen Ordner.
Unter „Filter..“ legen Sie fest, welche Formate und ob auch Unterordner durchsucht werden. Die Bilder
werden in der Reihenfolge der Liste bearbeitet; ein Klick auf einen Spaltentitel sortiert sie.</p>
<p><b>2. Größe wählen.</b> Geben Sie eine Größe in Pixeln, einen Prozentwert, einen Faktor wie 1/3 oder eine
ungefähre Dateigröße an. Mit „Proportionen beibehalten“ wird jedes Bild unverzerrt in die Größe eingepasst.
Unter „Mehr Optionen..“ finden Sie Methode und Qualität und können verhindern, dass kleine Bilder
vergrößert werden.</p>
<p><b>3. Speichern.</b> Überschreiben Sie die Originale, oder wählen Sie Ordner, Dateiname und Format für neue
Bilder. „Bilder Speichern“ startet den Durchlauf. Bevor eine Datei ersetzt wird, fragt Skalora nach.
Diese Platzhalter stehen zur Verfügung:</p>
<table cellspacing="2">
<tr><td><b>&lt;beibehalten&gt;&nbsp;&nbsp;</b></td><td>Ordner, Name oder Format des Originals</td></tr>
<tr><td><b>%ordner%</b></td><td>im Ordner: der des Originals, etwa %ordner%/neu</td></tr>
<tr><td><b>%name%</b></td><td>der Name des Originals ohne Endung</td></tr>
<tr><td><b>%num%</b></td><td>die laufende Nummer: 1, 2, 3</td></tr>
<tr><td><b>%0num%</b></td><td>dieselbe mit führenden Nullen: 001 bei 120 Bildern</td></tr>
<tr><td><b>%abs%</b></td><td>die Anzahl der Bilder in der Liste</td></tr>
<tr><td><b>%breite%, %höhe%&nbsp;&nbsp;</b></td><td>die Größe des Originals in Pixeln</td></tr>
</table>
<p>Im Menü „Konfiguration“ speichern Sie alle Einstellungen für das nächste Mal.</p>)",

    R"(<p>Skalora resizes and converts many images in one step. Three pages take you there.</p>
<p><b>1. Select Images.</b> Drag images or folders into the list, or open a folder. “Filter..” sets which
formats are searched for, and whether in subfolders too. The images are processed in the order of the list;
a click on a column's title sorts it.</p>
<p><b>2. Choose Size.</b> Give a size in pixels, a percentage, a factor such as 1/3, or an approximate file
size. With “Retain Proportions” each image is fitted into the size without distortion. Under
“More Options..” you find the method and the quality, and can keep small images from being enlarged.</p>
<p><b>3. Save.</b> Overwrite the originals, or choose the folder, file name and format of new images.
“Save Images” starts the run. Skalora asks before it replaces a file. You can use these placeholders:</p>
<table cellspacing="2">
<tr><td><b>&lt;keep&gt;</b></td><td>the original's folder, name or format</td></tr>
<tr><td><b>%folder%</b></td><td>in the folder: the original's, as in %folder%/new</td></tr>
<tr><td><b>%name%</b></td><td>the original's name without its extension</td></tr>
<tr><td><b>%num%</b></td><td>the running number: 1, 2, 3</td></tr>
<tr><td><b>%0num%</b></td><td>the same with leading zeros: 001 for 120 images</td></tr>
<tr><td><b>%abs%</b></td><td>the number of images in the list</td></tr>
<tr><td><b>%width%, %height%&nbsp;&nbsp;</b></td><td>the original's size in pixels</td></tr>
</table>
<p>The “Configuration” menu saves all settings for the next time.</p>)"};

// Both versions stop at a colon that announces a list, so the text needs the table in Libraries
// right after it. The sentence about the Independent JPEG Group is the acknowledgement that the
// group's licence asks for when a program is passed on without source code, so it has to survive
// any rewording.
inline constexpr Text LicenceTerms{
    R"(<p>Skalora © Halvorn Media.</p>
<p>Das Programm wird bereitgestellt, wie es ist, und ohne Gewährleistung, soweit das Gesetz dies zulässt.
Bewahren Sie von unersetzlichen Bildern eine Kopie auf, bevor Sie Originale überschreiben.</p>
<p>Skalora beruht zum Teil auf der Arbeit der Independent JPEG Group und verwendet diese Bibliotheken, für
die ihre eigenen Lizenzen gelten:</p>)",

    R"(<p>Skalora © Halvorn Media.</p>
<p>The program is provided as it is and without warranty, as far as the law permits. Keep a copy of images
that you cannot replace before you overwrite originals.</p>
<p>Skalora is based in part on the work of the Independent JPEG Group and uses these libraries, to which
their own licences apply:</p>)"};

// One string is enough, since the names of libraries and licences read the same in both languages.
// Each row pairs a library with its licence, so adding or dropping a library means changing a row
// here. The two non-breaking spaces stand after the longest name, which sets the width of the
// first column and so keeps a gap before the second for all rows.
inline constexpr Text Libraries{R"(<table cellspacing="2">
<tr><td><b>Qt 6</b></td><td>GNU Lesser General Public License 3</td></tr>
<tr><td><b>libjpeg-turbo&nbsp;&nbsp;</b></td><td>IJG License, BSD 3-Clause License, zlib License</td></tr>
<tr><td><b>zlib</b></td><td>zlib License</td></tr>
<tr><td><b>libtiff</b></td><td>libtiff License</td></tr>
<tr><td><b>OpenJPEG</b></td><td>BSD 2-Clause License</td></tr>
<tr><td><b>libxml2</b></td><td>MIT License</td></tr>
<tr><td><b>fmt</b></td><td>MIT License</td></tr>
<tr><td><b>Highway</b></td><td>Apache License 2.0</td></tr>
</table>)"};

} // namespace app
