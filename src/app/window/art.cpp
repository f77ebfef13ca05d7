/*
 * Renders named SVG files from the Qt resource table into transparent pixmaps or icons of a
 * requested size.
 */
#include "app/window/art.h"

#include <QPainter>
#include <QSvgRenderer>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitArtResources() {
    Q_INIT_RESOURCE(app);
}

namespace lintora::app {

QPixmap ArtPixmap(const QString& name, QSize size) {
    // The function-local static registers the resources once, on the first call, before any
    // lookup.
    static const bool registered = (InitArtResources(), true);
    (void)registered;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer svg(":/art/" + name + ".svg");
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Called without a target rectangle, render scales the SVG to the whole pixmap.
    svg.render(&painter);
    return pixmap;
}

QIcon ArtIcon(const QString& name, QSize size) {
    return QIcon(ArtPixmap(name, size));
}

}  // namespace lintora::app
