import QtQuick

// The usage-consent question as the login window asks it after a first sign-in: the step's page
// with its answers below, 24 from every edge.
Rectangle {
    id: frame
    default property alias content: holder.data

    implicitHeight: holder.childrenRect.height + 48
    color: Kit.brush("ContentBrush")

    Column {
        id: holder
        objectName: "LoginConsentHolder"
        x: 24
        y: 24
        width: frame.width - 48
        spacing: 14
    }
}
