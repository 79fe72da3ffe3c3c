#include "score/page_texture_factory.h"

#include <QQuickWindow>

#include <utility>

namespace vesk::qt {

PageTextureFactory::PageTextureFactory(QImage page)
    : page_(std::move(page))
{
}

QSGTexture* PageTextureFactory::createTexture(QQuickWindow* window) const
{
    // Without TextureCanUseAtlas: a texture of its own, mipmapped when first drawn so.
    return window->createTextureFromImage(page_);
}

QSize PageTextureFactory::textureSize() const
{
    return page_.size();
}

int PageTextureFactory::textureByteCount() const
{
    return static_cast<int>(page_.sizeInBytes());
}

QImage PageTextureFactory::image() const
{
    return page_;
}

} // namespace vesk::qt
