#pragma once

#include <QImage>
#include <QQuickTextureFactory>
#include <QSize>

class QQuickWindow;
class QSGTexture;

namespace vesk::qt {

// A decoded score page as a texture of its own. The scene graph's default puts small images into
// a shared atlas and drops their pixels once uploaded; a page drawn mipmapped is then copied out
// of the atlas without mipmaps, which the scene graph warns about and draws unmipmapped.
class PageTextureFactory : public QQuickTextureFactory {
public:
    explicit PageTextureFactory(QImage page);

    QSGTexture* createTexture(QQuickWindow* window) const override;
    QSize textureSize() const override;
    int textureByteCount() const override;
    QImage image() const override;

private:
    QImage page_;
};

} // namespace vesk::qt
