// Villa Sunvara: Tides, episode 3, "Lanterns on the Water".
// Tobin eats the fish and lives; the lights go out, and on the eighth plate O leaves an invitation to a lantern
// party at the beach house. The player spends the day somewhere on the villa's map, picks an outfit for the party,
// names the raft that carries the lanterns out, looks around the beach house on its own map, swims out with
// somebody to set the last lantern free, and plans tomorrow with them. Far out on the bay, one lantern nobody lit.
//
// Reads what the earlier episodes left: $s06001_male (for $MALE), $s06001_partner, $s06001_tower,
// $s06002_door, $s06002_dessert, $s06002_chair, and everyone's affinity.
//
// Read by the next episodes:
//   $s06003_day      where the player spent the day: "pool", "terrace", "garden" or "beach" (followed Dario and Ines
//                    to the beach house, the premium pin; the player saw the rowing boat's key there)
//   $s06003_outfit   what the player wore to the party: "sunset" (Sunset dress), "linen" (Linen suit) or "sequin"
//                    (Sequin gown, the premium picture)
//   $s06003_raft     the name the player gave Tobin's lantern raft (also kept under that name on the device)
//   $s06003_casa     where the player went in the beach house: "kitchen", "lounge" or "rooftop"
//   $s06003_clue     what the player learnt about O there: "list" (O ordered the fish), "guestbook" (O signed the
//                    beach house's guest book ten summers ago) or "boat" (somebody rows over from the point)
//   $s06003_swim     who swam out with the player, now coupled with the player: "mireille", "lucan", "soraya" or
//                    "tobin"
//   $s06003_date     where the two of them go tomorrow: "cliff" (Cliff walk) or "market" (Night market)

=== S06_E003
tags: lanterns

// Every line with two forms reads $MALE: it comes from the title on the first evening's place card.
set $MALE = $s06001_male == true
if $playername == null or $playername == ""
  set $playername = "Alex"
end
@ scene PARTYWEAR terrace_night In
@ playMusic S06_Music_Lanterns
Everyone looks at the fish. Then everyone looks at Tobin.
@ actor tobin_serious right
Tobin (serious): Somebody has to.
Tobin eats the fish. The whole table leans in.
Tobin (happy): Good fish.
@ actor ines_suspicious left
Ines (suspicious): The fish is acquitted. I still want to know who accused it.
Dario (outscreen): I have cooked since I could reach the stove, and I have never been so insulted by a text message.
@ lights off
@ playSound S06_Power_Out
@ delayMS 1200
@ lights on
@ goout all
@ actor mireille_surprised right
Mireille (surprised): Who turned the lights off? Turning the lights off is not on any list!
if $s06002_chair == "sit"
  Me (surprised): There's an envelope on my plate. I'm in O's chair, so O left it for me. Or for the chair.
elif $s06002_chair == "empty"
  Me (surprised): The glass of water I poured for O is empty. And there's an envelope on the eighth plate.
else
  Me (thinking): An envelope on the eighth plate. The same handwriting as the card in my pocket.
end
Me (serious): It says: Tomorrow night, lanterns on the water, at the beach house. Come dressed for the moon. O.
@ actor lucan_excited left
Lucan (excited): A party! A secret party, from a secret person! This is the most legendary dinner of my life.
Mireille (excited): An invitation with a dress code. Finally, O speaks my language.
Dario (outscreen): So the fish was a distraction. I have been used. I feel cheap, like a frozen prawn.
@ goout all
-> S06_E003_Morning

=== S06_E003_Morning
@ scene DAYWEAR terrace_day In
Morning. A new list is pinned to the lemon tree. Nobody has to guess whose.
@ actor mireille_serious right
Mireille (serious): Item one, lanterns, forty. Item two, outfits, fabulous. Item three, find out who O is.
Mireille (happy): Item four is lunch. I always put lunch in. It keeps morale up.
if $s06001_tower
  Me (thinking): From the tower I saw a light down at the beach house at dawn. Nobody admits to being up.
else
  Me (thinking): The water heater woke me at dawn. So did somebody whistling on the beach path.
end
Mireille (serious): The party isn't until sundown. That gives everyone a whole day to be useful somewhere.
Me (thinking): Where do I spend it?
@ goout all
// The first visit to the villa's map shows its hint; the beach pin costs gems each time it is chosen.
@ optionGroup daytrip
@ optionPrices E
@ openVilla day true
choose
  - Pool: LUCAN, SORAYA
      set $s06003_day = "pool"
      -> S06_E003_Pool
  - Terrace: MIREILLE
      set $s06003_day = "terrace"
      -> S06_E003_Terrace
  - Garden: TOBIN
      set $s06003_day = "garden"
      -> S06_E003_Garden
  - *&Beach: DARIO, INES
      set $s06003_day = "beach"
      -> S06_E003_Beach
end

=== S06_E003_Pool
@ scene SWIMWEAR pool_day In
@ actor lucan_excited right
Lucan (excited): I'm training for the night swim. Nobody said there was a night swim. I'm saying it now.
@ actor soraya left
Soraya: He's been floating face down for ten minutes. I keep checking he's breathing. He is. Mostly humming.
Lucan (happy): I'm practising being a lantern. Lanterns are calm. Lanterns have no plans.
Soraya (happy): This book says that in the old days the lanterns carried wishes out to sea. One wish each.
choose
  - me_flirty: Float beside Lucan and be a lantern too.
      @ playSound S06_Splash
      @ affinity lucan 1 show
      Lucan (excited): Two lanterns! We're a fleet now. A fleet of two calm people.
  - me_happy: Ask Soraya what she'd wish for.
      @ affinity soraya 1 show
      Soraya (embarrassed): I'm not telling. That's the rule with wishes. But it's a good one.
end
-> S06_E003_Outfit

=== S06_E003_Terrace
@ scene DAYWEAR terrace_day In
@ actor mireille_happy right
Mireille (happy): You came to help! I have forty lanterns and a system. The system is also a list.
Me (thinking): Folding paper lanterns looks easy. It's not. My first one looks like a sad cabbage.
Mireille (serious): That's a cabbage. That is an absolutely beautiful cabbage. We're not using it.
@ affinity mireille 1 show
Mireille (embarrassed): Can I tell you something not on a list? I like not knowing who O is. A little.
Mireille (happy): Don't tell anybody. I'll write it down so I don't forget not to tell anybody.
-> S06_E003_Outfit

=== S06_E003_Garden
@ scene DAYWEAR garden_day In
@ actor tobin_happy right
Tobin (happy): The old diving board. It finally retired. Now it's a raft.
Tobin (serious): Forty lanterns need to go out on the water together. So they need a boat. So I built one.
Me (happy): You built a raft out of the board Lucan broke?
Tobin: Lucan didn't break it. Lucan revealed that it was broken. Hold this.
@ affinity tobin 1 show
Tobin (happy): Good hands. Still good.
-> S06_E003_Outfit

=== S06_E003_Beach
@ scene DAYWEAR beach_day In
Dario and Ines are carrying a picnic basket down to the beach house, arguing about the basket.
@ actor dario_happy right
Dario (happy): Ah, our guest! Come, come. Ines thinks O is one of us. I think O is a ghost with excellent taste.
@ actor ines_flirty left
Ines (flirty): I think Dario cooked for an eighth guest on purpose. He made too much fish. He always makes too much.
@ scene DAYWEAR kitchen_day In
The beach house kitchen is bright, white and spotless, as if somebody cleaned it this morning.
@ actor dario_surprised right
Dario (surprised): A real oven. Two real ovens. Ines, I think I'm in love.
@ actor ines_suspicious left
Ines (suspicious): With the oven. Noted. Look at this, by the door. A key on a hook, labelled Rowing Boat.
Ines (serious): There's no rowing boat at the villa. So where is it?
@ affinity ines 1 show
@ affinity dario 1 show
Dario (flirty): Where, indeed. Ines, you are beautiful when you are suspicious. Which is always.
Ines (embarrassed): Stop it. Stop it a little less.
-> S06_E003_Outfit

=== S06_E003_Outfit
@ scene DAYWEAR bedroom_night In
Sundown. Somewhere below, Mireille is counting lanterns out loud. Dress for the moon, the invitation said.
Me (thinking): What does the moon wear? Something it can swim in, probably.
// The look picked is put on at once and worn for the rest of the night, in every scene of the party: the party
// looks 5, 6 and 7 of the player's evening wear, which the wardrobe does not sell.
@ optionGroup outfit
@ optionPrices B
@ graphicButtons
choose
  - Sunset dress
      set $s06003_outfit = "sunset"
      @ tryOutfit_start EVENINGWEAR 5
      Me (happy): The sunset dress. Coral and gold, like the sky in an hour. I look like the best part of the evening.
  - Linen suit
      set $s06003_outfit = "linen"
      @ tryOutfit_start EVENINGWEAR 6
      Me (happy): The linen suit. Cool, crisp and a little crumpled, on purpose. Very much on purpose.
  - *Sequin gown
      set $s06003_outfit = "sequin"
      @ tryOutfit_start EVENINGWEAR 7
      Me (excited): The sequin gown. Every sequin catches the light. I'm going to be a lighthouse.
end
-> S06_E003_Party

=== S06_E003_Party
@ scene EVENINGWEAR beach_lanterns_night In
Forty lanterns are lit along the shore like small moons, and the beach house glows at the end of the sand.
@ actor mireille_excited right
if $s06003_outfit == "sequin"
  Mireille (excited): You're sparkling! Stand near the water, we can save a lantern.
elif $s06003_outfit == "sunset"
  Mireille (excited): You match the sky! You must have read the invitation twice. I read it eleven times.
else
  Mireille (happy): Linen! Sensible and elegant. If you fall in the sea you'll dry by dessert.
end
@ actor dario_happy left
if $s06002_dessert == "tart"
  Dario (happy): I made my lemon tart for tonight. My real one. So that nobody here is tempted to steal it again.
else
  Dario (happy): I made a lemon tart. The real one. Keep your melons and bakery boxes away from it.
end
@ goout all
@ actor tobin_happy right
if $s06003_day == "garden"
  Tobin (happy): The raft floats. We tested it with Lucan. Lucan also floats.
else
  Tobin (happy): I built a raft out of the old diving board. For the lanterns. Forty of them, one raft.
end
Tobin (serious): A boat needs a name. Bad luck without one. You pick.
@ objectName $s06003_raft
Tobin (happy): The {$s06003_raft}. Good name. Strong.
@ actor lucan_excited left
Lucan (excited): The {$s06003_raft}! Legendary! I'll write it on the side. I have a pen. I have the pen Mireille lost.
Tobin (serious): We launch at midnight. Until then, look around. The beach house has three floors and one mystery.
@ goout all
@ openVilla night false openCasa
choose
  - Kitchen: DARIO, INES
      set $s06003_casa = "kitchen"
      -> S06_E003_Kitchen
  - Lounge: MIREILLE, SORAYA
      set $s06003_casa = "lounge"
      -> S06_E003_Lounge
  - &Rooftop: LUCAN, TOBIN
      set $s06003_casa = "rooftop"
      -> S06_E003_Rooftop
end

=== S06_E003_Kitchen
@ scene EVENINGWEAR kitchen_night In
@ actor dario_serious right
Dario (serious): Nobody comes into this kitchen. Except you. And Ines. And apparently all the moths of the bay.
@ actor ines_happy left
Ines (happy): The shopping list on the fridge. Fish, lemons, forty candles. Same handwriting as the invitation.
Dario (surprised): O ordered the fish! O ordered my fish! Then warned everybody not to eat it!
Ines (serious): Classic misdirection. I'd admire it if I weren't furious. I'm both. I can do both.
set $s06003_clue = "list"
@ affinity dario 1 show
Dario (flirty): Ines, when this is over, I will cook you a fish that nobody has warned anybody about.
Ines (embarrassed): That is the most romantic thing anybody has said to me in a kitchen.
-> S06_E003_Swim

=== S06_E003_Lounge
@ scene EVENINGWEAR lounge_night In
@ actor soraya_happy right
Soraya (happy): The beach house has a guest book. I found it under a cushion, which is where I keep mine too.
@ actor mireille_surprised left
Mireille (surprised): Let me see. Ten summers ago. Back next summer, O. With a little drawing of a lantern.
Soraya (suspicious): Ten summers. O was here ten summers ago, and then O didn't come back.
set $s06003_clue = "guestbook"
@ affinity soraya 1 show
Mireille (sad): Nobody came back. Look, the next page is blank. Ten years of blank.
Mireille (happy): Well. We're here now. I'm signing it. With all seven of our names. In alphabetical order.
-> S06_E003_Swim

=== S06_E003_Rooftop
@ scene EVENINGWEAR rooftop_night In
@ actor lucan_happy right
Lucan (happy): Welcome to the roof! I brought my guitar. I know three songs. Two of them are the same song.
@ actor tobin_serious left
Tobin (serious): Telescope. It was up here. Look at the point, past the rocks.
Me (surprised): There's a little light out there. It's moving. Somebody is rowing towards the villa's dock.
set $s06003_clue = "boat"
if $s06003_day == "beach"
  Me (thinking): The key on the kitchen hook said Rowing Boat. So that's where the boat is.
end
@ affinity tobin 1 show
Lucan (excited): A mystery rower! That's the most legendary kind of rower.
Tobin: Or a fisherman. Fishermen exist too.
-> S06_E003_Swim

=== S06_E003_Swim
@ scene EVENINGWEAR beach_lanterns_night In
@ playSound S06_Lanterns_Rise
Midnight. The {$s06003_raft} pushes off with forty lanterns on board, and the whole house cheers it out.
@ actor mireille_happy right
Mireille (happy): One lantern is left. The last one goes out by hand. It's tradition. I made it up this morning.
Mireille (excited): Somebody has to swim it out! Who's going with our guest?
if $s06002_door == "reply"
  Me (thinking): I texted O a single letter once. Tonight I'll swim a single lantern. I'm getting better at this.
end
@ goout all
Me (thinking): The water is warm, the lanterns are gold, and there's only room for two at the end of the light.
choose
  - me_happy: Mireille. She made up the tradition.
      set $s06003_swim = "mireille"
      @ playSound S06_Splash
      @ actor mireille_embarrassed right
      Mireille (embarrassed): Me? I'm wearing my good dress. Oh, who cares. It's on the list now. Item five!
      @ couple mireille player
      @ affinity mireille 1 show
  - me_flirty: Lucan. He's been training all day.
      set $s06003_swim = "lucan"
      @ playSound S06_Splash
      @ actor lucan_excited right
      Lucan (excited): I was born for this. I was a lantern all morning!
      @ couple lucan player
      @ affinity lucan 1 show
  - me_idle: Soraya. She knows about the wishes.
      set $s06003_swim = "soraya"
      @ playSound S06_Splash
      @ actor soraya_surprised right
      Soraya (surprised): All right. But I'm holding the lantern. I'm not getting this wish wet.
      @ couple soraya player
      @ affinity soraya 1 show
  - me_serious: Tobin. He'll get us both back safe.
      set $s06003_swim = "tobin"
      @ playSound S06_Splash
      @ actor tobin_happy right
      Tobin (happy): I'll swim. You hold the light. That's a good plan.
      @ couple tobin player
      @ affinity tobin 1 show
end
set $swimmer = trait("name", $s06003_swim)
You swim out past the {$s06003_raft}, into the dark, and let the last lantern go after the others.
if $s06003_swim == $s06001_partner
  Me (happy): {$swimmer} and me, again. First the kitchen, now the sea. We're a good team.
else
  Me (happy): I came here a stranger. Now I'm out at sea with {$swimmer}, and it doesn't feel strange at all.
end
-> S06_E003_Roof

=== S06_E003_Roof
@ scene EVENINGWEAR rooftop_night In
Later, still dripping, the two of you dry off on the beach house roof, watching the lanterns drift.
if $s06003_swim == "mireille"
  @ actor mireille_happy right
  Mireille (happy): Tomorrow there is nothing on my list. I left it empty. On purpose. For us. Where do we go?
elif $s06003_swim == "lucan"
  @ actor lucan_happy right
  Lucan (happy): Tomorrow, no training, no rafts, no mystery. Just us. Where do you want to go?
elif $s06003_swim == "soraya"
  @ actor soraya_happy right
  Soraya (happy): I'll put the book down tomorrow. That's a big offer. Where should we go?
else
  @ actor tobin_happy right
  Tobin (happy): Tomorrow I won't fix anything. Hard, but I'll try. Where do we go?
end
@ graphicButtons GraphicButtonsDuo
choose
  - Cliff walk
      set $s06003_date = "cliff"
      Me (happy): The cliff walk, at sunrise. The whole bay from above, and nobody else up yet.
  - Night market
      set $s06003_date = "market"
      Me (happy): The night market in the village. Lights, music and far too many things on sticks.
end
@ goout all
@ playSound S06_Phone_Buzz
if $s06003_date == "cliff"
  svtext: Lovely swim. Take a jumper for the cliffs, it's windy at sunrise. – O
else
  svtext: Lovely swim. Try the grilled corn at the market. Skip the fish. – O
end
Me (surprised): How does O know? We only just decided!
if $s06003_clue == "boat"
  Me (thinking): Far out on the bay, the little light rows back towards the point. Whoever it is, they were watching.
elif $s06003_clue == "guestbook"
  Me (thinking): Back next summer, O wrote, ten summers ago. Maybe this is next summer, at last.
else
  Me (thinking): O ordered the fish, wrote the list and sent the invitation. O is planning something. But what?
end
Out on the water, forty-one lanterns drift towards the point. Far beyond them burns a forty-second, where nobody lit one.
