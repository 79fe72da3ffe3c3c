import QtQuick
import QtQuick.Controls

// Context menu as wide as its widest item; reads `theme` from the document that places it.
Menu {
    id: menu

    function fitWidthToItems() {
        let contentWidth = 0
        let padding = 0
        for (let i = 0; i < count; ++i) {
            const item = itemAt(i)
            if (!item)
                continue
            if (item.contentItem)
                contentWidth = Math.max(contentWidth, item.contentItem.implicitWidth)
            padding = Math.max(padding, item.padding)
        }
        width = contentWidth + 2 * padding + 20
    }

    onCountChanged: fitWidthToItems()
    Component.onCompleted: fitWidthToItems()

    delegate: MenuItem {
        id: menuItem

        implicitWidth: menuItem.menu && menuItem.menu.contentItem ? menuItem.menu.contentItem.width : 0
        implicitHeight: 40

        arrow: SubMenuArrow { row: menuItem }

        contentItem: Text {
            leftPadding: menuItem.checkable && menuItem.indicator ? menuItem.indicator.width : 0
            rightPadding: menuItem.subMenu && menuItem.arrow ? menuItem.arrow.width : 0
            text: menuItem.text
            font: menuItem.font
            color: theme.default_text_color
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        background: Rectangle {
            color: menuItem.highlighted ? Qt.lighter(theme.lighter_bg_color_popup, 1.25) : "transparent"
            opacity: menuItem.enabled ? 1 : 0.3
        }
    }

    background: Rectangle {
        color: theme.lighter_bg_color_popup
    }
}
