// What the console core asks of the page, synchronously: sounds, the time of
// day and the best-score store. The page hands its implementations in as
// Module.services when it creates the module.
mergeInto(LibraryManager.library, {
  // path: the sound file relative to the page ('SOUND/START.WAV'). Gives
  // one of the catalogue's codes.soundOpen: ok, unreadable, undecodable.
  mb_js_sound_open: function (channel, path) {
    return Module.services.soundOpen(channel, UTF8ToString(path));
  },
  // call: one of the catalogue's codes.soundCall: play, stop, rewind.
  mb_js_sound_call: function (channel, call) {
    Module.services.soundCall(channel, call);
  },
  // parts: hour, minute, second, millisecond; local time unless utc.
  mb_js_time_of_day: function (utc, parts) {
    var d = new Date();
    var p = utc
      ? [d.getUTCHours(), d.getUTCMinutes(), d.getUTCSeconds(), d.getUTCMilliseconds()]
      : [d.getHours(), d.getMinutes(), d.getSeconds(), d.getMilliseconds()];
    for (var i = 0; i < 4; ++i) HEAP32[(parts >> 2) + i] = p[i];
  },
  // The stored text (malloc'd, freed by the caller), or 0 when there is none.
  mb_js_store_read__deps: ['malloc'],
  mb_js_store_read: function (name) {
    var text = Module.services.storeRead(UTF8ToString(name));
    if (text === null || text === undefined) return 0;
    text = String(text);
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    if (!buffer) return 0;
    stringToUTF8(text, buffer, size);
    return buffer;
  },
  // 1 when stored, 0 when the browser refused the write.
  mb_js_store_write: function (name, text) {
    return Module.services.storeWrite(UTF8ToString(name), UTF8ToString(text)) ? 1 : 0;
  },
});
