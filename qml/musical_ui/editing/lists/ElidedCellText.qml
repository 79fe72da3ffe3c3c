import QtQuick
import com.veskworks.vesk_ui

// A list cell whose full text shows as a tool tip while the mouse is over it and the text does
// not fit.
ListCellText {
    id: cell

    HoverHandler { id: hover }

    VeskLazyToolTip {
        text: cell.text
        delay: 1000
        timeout: 5000
        visible: hover.hovered && cell.truncated
    }
}
