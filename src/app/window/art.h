#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace lintora::app {

// The program's own artwork, drawn from the SVG files of its resource table.
QPixmap ArtPixmap(const QString& name, QSize size);  // name without ".svg", e.g. "panel"
QIcon ArtIcon(const QString& name, QSize size);

}  // namespace lintora::app
